#include "battle/task_battle.h"

#include "audio/sound_effects.h"
#include "battle/battle_setup.h"
#include "battle/campaign_end.h"
#include "shell/connection_failure.h"
#include "shell/own_generals_list.h"
#include "core/game.h"
#include "data/bandit_levels.h"
#include "data/table_lookup.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

constexpr int kTaskEscort = 5;
constexpr int kEscortBanditKinds = 10;  // robbers are of the first ten bandit kinds
constexpr int kMaxRobbers = 3;

// The enemies of the current task, at their levels.
void BuildTaskEnemies(WorldState& world, Random15& random) {
    const GameEntity& task = world.currentTask;
    world.enemyList.Clear();
    if (task.GetKindCode() == kTaskEscort) {
        const int robbers = random.Range(1, kMaxRobbers);
        for (int i = 0; i < robbers; ++i) {
            const int kind = random.Range(1, kEscortBanditKinds);
            const int level = DrawEscortRobberLevel(world.profile.GetScore(), random);
            if (const GameEntity* record = FindById(world.banditKindTable, kind))
                world.enemyList.Append(MakeBanditAtLevel(*record, level));
        }
        return;
    }
    // One enemy per target: kind ids in the skill list, their levels in the weapon list.
    for (int i = 1; i <= task.GetSkillCount(); ++i)
        if (const GameEntity* record = FindById(world.banditKindTable, task.GetSkillAt(i)))
            world.enemyList.Append(MakeBanditAtLevel(*record, task.GetWeaponAt(i)));
}

}  // namespace

void OpenComputerCampaign(WorldState& world, const std::string& opponentName) {
    PlayerRecord& me = world.localPlayer;
    me.opponentId = -1;
    me.opponentName = opponentName;
    me.state = 5;
    world.profile.SetCampaignBattles(0);
    me.battleLog.Clear();
    ResetOwnItemUses(world);
}

bool EnterComputerBattle(Game& game) {
    WindowModel& window = game.platform.window;
    window.SetEnabled(Control::InputBox, false);
    int self = 0;
    {
        std::lock_guard lock(game.world.worldMutex);
        self = game.world.localPlayer.playerId;
    }
    if (!SendToServer(game, WriteMessage(StanceReport{self, 5}))) return false;
    DrawNextEnemy(game);
    game.platform.timer.SetPeriod(1000);
    ShowOwnGeneralsList(game);
    return true;
}

void StartTaskBattle(Game& game) {
    std::string text = "开始战斗！";
    std::string music;
    {
        std::lock_guard lock(game.world.worldMutex);
        WorldState& world = game.world;
        BuildTaskEnemies(world, game.random);
        // A task without a valid target brings no battle.
        if (world.enemyList.Empty()) return;
        const GameEntity& task = world.currentTask;
        OpenComputerCampaign(world, task.GetName());
        if (task.GetKindCode() == kTaskEscort) text = "一群强匪前来劫镖！" + text;
        music = task.GetSoundName();
    }
    game.platform.window.SetText(Control::DisplayBox, text);
    PlayMusic(game, music);
    EnterComputerBattle(game);
}

}  // namespace lc
