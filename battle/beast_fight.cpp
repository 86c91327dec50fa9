#include "battle/beast_fight.h"

#include <algorithm>
#include <cstdint>

#include "actions/action_feedback.h"
#include "audio/sound_effects.h"
#include "battle/task_battle.h"
#include "core/game.h"
#include "data/table_lookup.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

constexpr int kFirstBeastKind = 16;
constexpr int kLastBeastKind = 25;
constexpr int kBeastFaction = 11;
constexpr int kTaskHunt = 7;

// A wound from another head: never below 1 HP, so only the hunter's own blows end a hunt.
// Returns the display line.
std::string WoundFromElsewhere(Game& game, GameEntity& beast, int damage) {
    const int64_t hp = static_cast<int64_t>(beast.GetHp()) - damage;
    beast.SetHp(static_cast<int>(std::max<int64_t>(hp, 1)));
    PlaySoundEffect(game, GeneralVoice(beast.GetKindCode(), "yell"));
    PlaySoundEffect(game, "attackmonster");
    return beast.GetName() + "的另一个头在别处受到了攻击，因此它的体力被削弱了！";
}

// The task of hunting this one beast; the reward grows with the beast.
GameEntity HuntingTask(const WorldState& world, const GameEntity& beast, int kind) {
    GameEntity task = world.blankEntity.Clone();
    task.SetName(beast.GetName());
    task.SetKindCode(kTaskHunt);
    task.SetId(kind);
    // The music of the hunt goes on between its duels.
    task.SetSoundName("hunting");
    const int reward = beast.GetLevel() == 9 ? 120 * beast.GetLevel() : (kind - 22) * 3000;
    task.SetPrice(reward);
    task.SetScore(reward);
    return task;
}

}  // namespace

void StartBeastFight(Game& game, int kind, int damage) {
    WindowModel& window = game.platform.window;
    if (kind < kFirstBeastKind || kind > kLastBeastKind) return;
    {
        std::lock_guard lock(game.world.worldMutex);
        WorldState& world = game.world;
        const GameEntity* record = FindById(world.banditKindTable, kind);
        // A hunt never breaks into a duel against another player.
        if (!record || world.localPlayer.state == 1) return;

        if (!world.enemyList.Empty() && damage > 0) {
            GameEntity& beast =
                world.enemyFighter.GetFaction() == kBeastFaction ? world.enemyFighter : world.enemyList[1];
            window.SetText(Control::DisplayBox, WoundFromElsewhere(game, beast, damage));
            window.SetFocus(Control::DisplayBox);
            return;
        }

        world.enemyList.Clear();
        world.enemyFighter = world.blankEntity.Clone();
        world.enemyList.Append(record->Clone());
        GameEntity& beast = world.enemyList[1];
        const std::string wound = damage > 0 ? WoundFromElsewhere(game, beast, damage) : std::string();
        OpenComputerCampaign(world, beast.GetName());
        window.SetText(Control::DisplayBox, beast.GetName() + "出现了，开始战斗！\r\n" + wound);
        world.currentTask = HuntingTask(world, beast, kind);
    }
    PlayMusic(game, "hunting");
    EnterComputerBattle(game);
}

void HandleBeastEncounter(Game& game, std::string_view text) {
    const ReadResult<BeastEncounter> encounter = ReadMessage<BeastEncounter>(text);
    if (encounter) StartBeastFight(game, encounter->beastKind, encounter->damage);
}

}  // namespace lc
