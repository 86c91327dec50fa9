#include "battle/duel_end.h"

#include "audio/sound_effects.h"
#include "battle/campaign_end.h"
#include "battle/peer_battle_relay.h"
#include "shell/own_generals_list.h"
#include "shell/show_in_display_box.h"
#include "core/game.h"

namespace lc {
namespace {

constexpr int kTaskWantedMan = 6;
constexpr int kTaskHunt = 7;

}  // namespace

bool IsDuelOpponent(Game& game, int senderIndex) {
    std::lock_guard lock(game.world.worldMutex);
    const PlayerRecord& me = game.world.localPlayer;
    return me.state == 1 && senderIndex == me.opponentId;
}

void LeaveBattle(PlayerRecord& me) {
    me.state = 0;
    me.opponentId = 0;
    me.opponentGeneral = 0;
    me.lastActionTime = 0;
    me.battleCityX = 0;
    me.battleCityY = 0;
}

void ShowDuelEnd(Game& game, const std::string& narration, bool gameOver) {
    ShowOwnGeneralsList(game);
    WindowModel& window = game.platform.window;
    window.SetText(Control::DisplayBox, narration);
    // While the fight goes on, the list that waits for the next general keeps the focus, so that
    // the player hears it; the narration is heard beside it. A fight that ends moves the focus to
    // its own last words.
    if (gameOver) window.SetFocus(Control::DisplayBox);
}

void CountCampaignDuel(Game& game) {
    std::lock_guard lock(game.world.worldMutex);
    GameProfile& profile = game.world.profile;
    profile.SetCampaignBattles(profile.GetCampaignBattles() + 1);
}

void EndTournamentFight(Game& game, const std::string& sound) {
    WindowModel& window = game.platform.window;
    int prestige = 0;
    {
        std::lock_guard lock(game.world.worldMutex);
        LeaveBattle(game.world.localPlayer);
        // Nobody stays in the ring: the next battle starts with the field empty.
        ResetBattleObjects(game.world);
        prestige = game.world.profile.GetCommunityPrestige();
    }
    window.ClearItems(Control::SelectionList);
    window.SetEnabled(Control::SelectionList, false);
    PlaySoundEffect(game, sound);
    window.SetFocus(Control::DisplayBox);
    game.platform.timer.SetPeriod(1000);
    PlayMusic(game, "huaxia");
    if (prestige >= 1) window.SetEnabled(Control::InputBox, true);
}

void FinishDuel(Game& game, bool won, bool gameOver) {
    WindowModel& window = game.platform.window;
    std::string music;
    std::string recovered;
    std::string nextEnemy;
    bool computerBattle = false;
    bool campaignWon = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        WorldState& world = game.world;
        PlayerRecord& me = world.localPlayer;
        const GameEntity& task = world.currentTask;
        computerBattle = me.state == 5;
        nextEnemy.swap(world.turnOutcome.heldFieldGeneral);
        if (me.state == 1) {
            music = gameOver ? "gameover" : "battle";
        } else {
            // The enemy of the duel goes back into the list, or out of it when beaten.
            if (world.enemyList.Contains(me.opponentGeneral)) {
                if (world.enemyFighter.GetHp() <= 0) {
                    world.enemyList.RemoveAt(me.opponentGeneral);
                } else {
                    GameEntity& enemy = world.enemyList[me.opponentGeneral];
                    enemy.SetHp(world.enemyFighter.GetHp());
                    enemy.SetTroops(world.enemyFighter.GetTroops());
                }
            }
            music = task.GetSoundName();
        }
        ResetBattleObjects(world);
        me.opponentGeneral = 0;
        me.fighterIndex = 0;
        me.lastDamage = 0;
        me.lastActionTime = 0;
        world.profile.SetBattleRound(0);
        if (computerBattle) {
            if (won)
                campaignWon = world.enemyList.Empty() || task.GetKindCode() == kTaskWantedMan || task.GetKindCode() == kTaskHunt;
            else
                campaignWon = world.enemyList.Empty();
            // A wanted man who beat a general gets his strength back before the next one.
            if (!won && !campaignWon && task.GetKindCode() == kTaskWantedMan) {
                GameEntity& fugitive = world.enemyList[1];
                fugitive.SetHp(fugitive.GetMaxHp());
                fugitive.SetTroops(fugitive.GetCommand() * 100);
                recovered = fugitive.GetName() + "恢复了体力和兵力！";
            }
        }
    }
    PlayMusic(game, music);
    window.SetEnabled(Control::InputBox, false);
    // The opponent's next general, sent out while this duel's end was still told here; he has
    // nobody left to face when the game is over.
    if (!nextEnemy.empty() && !gameOver) ReceiveFieldGeneral(game, nextEnemy);
    if (!computerBattle) return;
    if (campaignWon) {
        WinCampaign(game, false);
        return;
    }
    if (!recovered.empty()) AppendToDisplayBox(window, recovered, AppendedLine::CaretAtStart);
    DrawNextEnemy(game);
}

}  // namespace lc
