#include "battle/campaign_end.h"

#include <algorithm>

#include "actions/action_feedback.h"
#include "audio/sound_effects.h"
#include "battle/duel_end.h"
#include "battle/lose_duel.h"
#include "battle/peer_battle_relay.h"
#include "battle/win_duel.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "data/table_lookup.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"
#include "shell/show_in_display_box.h"

namespace lc {
namespace {

constexpr int kTaskEscort = 5;
constexpr int kTaskWantedMan = 6;
constexpr int kTaskHunt = 7;

// The name of a board cell, empty off the board.
std::string CellName(const WorldState& world, int x, int y) {
    if (!world.mapGrid.Contains(x) || !world.mapGrid[x].Contains(y)) return {};
    return world.mapGrid[x][y].GetName();
}

// The wanted man flees one cell, toward the middle of the board. Returns the display line.
std::string MoveWantedMan(WorldState& world, Random15& random) {
    GameEntity& task = world.currentTask;
    int x = task.GetMapX();
    int y = task.GetMapY();
    if (random.Range(1, 2) == 1)
        x += x >= 5 ? -1 : 1;
    else
        y += y >= 4 ? -1 : 1;
    task.SetMapX(x);
    task.SetMapY(y);
    const std::string cell = CellName(world, x, y);
    std::string kindName;
    if (task.GetSkillCount() > 0)
        if (const GameEntity* kind = FindById(world.banditKindTable, task.GetSkillAt(1))) kindName = kind->GetName();
    task.SetDescription("去" + cell + "追捕" + kindName + "！");
    return "\r\n" + task.GetName() + "逃往" + cell + "，继续追击吧！";
}

// The opponent ended the campaign: what the last turn settled stands, and that duel ends first:
// lost as the own general's fall says, or won by the opponent's general's fall that waited for
// the turn's end. True when the last own general was lost and the game is over with it.
bool EndsWithOwnGameOver(Game& game) {
    if (!LoseSettledFall(game)) {
        WinHeldDuel(game);
        return false;
    }
    std::lock_guard lock(game.world.worldMutex);
    return game.world.ownGenerals.Empty();
}

}  // namespace

void ResetGeneralAfterBattle(WorldState& world, int position) {
    if (!world.ownGenerals.Contains(position)) return;
    GameEntity& g = world.ownGenerals[position];
    if (g.GetHp() > g.GetMaxHp()) g.SetHp(g.GetMaxHp());
    g.SetParalysis(0);
    g.SetConfusion(0);
    g.SetStun(0);
    g.SetPoison(0);
    g.SetForceChange(0);
    g.SetStrategyChange(0);
    g.SetMorale(0);
    g.SetSkillRange(0);
    g.SetEngagement(0);
}

void ResetBattleObjects(WorldState& world) {
    world.ownFighter = world.blankEntity.Clone();
    world.enemyFighter = world.blankEntity.Clone();
    world.ownAction = world.blankEntity.Clone();
    world.enemyAction = world.blankEntity.Clone();
    world.comboTracker = world.blankEntity.Clone();
    ForgetPeerMove(world);
    world.turnOutcome = TurnOutcome{};
}

void BringFighterBack(WorldState& world) {
    const PlayerRecord& me = world.localPlayer;
    // fighterIndex outlives the battle, and a blank fighter must never overwrite the general
    // it last named.
    if (!world.ownGenerals.Contains(me.fighterIndex) || world.ownFighter.GetName().empty()) return;
    world.ownGenerals[me.fighterIndex] = world.ownFighter.Clone();
    ResetGeneralAfterBattle(world, me.fighterIndex);
}

void EndDuelWithoutResult(WorldState& world) {
    if (world.localPlayer.state != 1) return;
    BringFighterBack(world);
    LeaveBattle(world.localPlayer);
    ResetBattleObjects(world);
}

void DrawNextEnemy(Game& game) {
    int voice = 0;
    {
        std::lock_guard lock(game.world.worldMutex);
        WorldState& world = game.world;
        const int n = world.enemyList.Count();
        if (n == 0) return;
        // Prefer an enemy above half strength; the last draw stands when none is.
        int r = 1;
        for (int draw = 0; draw < 3 * n; ++draw) {
            r = game.random.Range(1, n);
            const GameEntity& e = world.enemyList[r];
            if (e.GetHp() > e.GetMaxHp() / 2 && e.GetTroops() > e.GetCommand() * 50) break;
        }
        world.enemyFighter = world.enemyList[r].Clone();
        world.localPlayer.opponentGeneral = r;
        const GameEntity* weapon = FindById(world.weaponTable, world.enemyFighter.GetWeaponAt(1));
        const GameEntity* armour = FindById(world.armourTable, world.enemyFighter.GetArmourAt(1));
        world.enemyWeapon = weapon ? weapon->Clone() : world.blankEntity.Clone();
        world.enemyArmour = armour ? armour->Clone() : world.blankEntity.Clone();
        voice = world.enemyList[r].GetKindCode();
        world.localPlayer.lastActionTime = world.gameClock;
    }
    PlaySoundEffect(game, "challenge");
    PlaySoundEffect(game, GeneralVoice(voice, "shout"));
}

void WinCampaign(Game& game, bool opponentGone) {
    WindowModel& window = game.platform.window;
    std::string report;
    int prestige = 0;
    {
        std::lock_guard lock(game.world.worldMutex);
        WorldState& world = game.world;
        PlayerRecord& me = world.localPlayer;
        GameEntity& task = world.currentTask;
        world.listMode = ListMode::AfterBattle;
        const int state = me.state;
        if (state == 5 && world.enemyList.Empty() && task.GetKindCode() != kTaskEscort) task.SetStatus(1);

        // A tournament general whose opponent never came takes the seat.
        if (world.ownFighter.GetEngagement() >= 1) {
            window.SetText(Control::DisplayBox, world.ownFighter.GetName() + "不战而胜，成为新的擂主！");
            world.ownFighter.SetScore(world.ownFighter.GetScore() + 1);
        }
        BringFighterBack(world);
        window.ClearItems(Control::SelectionList);
        window.SetEnabled(Control::SelectionList, false);

        if (opponentGone) {
            AppendToDisplayBox(window, "很抱歉，对方断线了！", AppendedLine::CaretAtEnd);
            PlaySoundEffect(game, "offline");
        } else {
            std::string text = "对方大败而归，" + me.nickname + "赢得了本次战役的胜利！";
            PlaySoundEffect(game, "win");
            // Up to three generals in a row laugh, from a random one on.
            const int n = world.ownGenerals.Count();
            if (n > 0) {
                int r = game.random.Range(1, n);
                for (int i = 0; i < std::min(3, n); ++i) {
                    r = r % n + 1;
                    PlaySoundEffect(game, GeneralVoice(world.ownGenerals[r].GetKindCode(), "laugh"));
                }
            }
            if (state == 5 && task.GetKindCode() == kTaskWantedMan && task.GetStatus() != 1)
                text += MoveWantedMan(world, game.random);
            window.SetText(Control::DisplayBox, text);
        }

        world.profile.SetCampaignBattles(0);
        LeaveBattle(me);
        ResetBattleObjects(world);
        me.battles += 1;
        me.history.Append(me.nickname + "取得了对" + me.opponentName + "战争的胜利！");
        prestige = world.profile.GetCommunityPrestige();

        if (state == 5 && task.GetKindCode() == kTaskHunt && task.GetStatus() == 1)
            report = WriteMessage(HuntResultReport{me.playerId, 1, world.profile.GetMapX(), world.profile.GetMapY(), task.GetId()});
        else
            report = WriteMessage(StanceReport{me.playerId, 0});
    }
    window.SetFocus(Control::DisplayBox);
    game.platform.timer.SetPeriod(1000);
    PlayMusic(game, "huaxia");
    if (prestige >= 1) window.SetEnabled(Control::InputBox, true);
    // The battle state is cleared before the report goes; its result is not looked at.
    game.platform.client.Send(report);
}

void HandleOpponentGone(Game& game, std::string_view text) {
    if (!ReadMessage<OpponentGone>(text)) return;
    // The server says so too to a player whose message found its addressee gone offline, in a
    // duel or not: only the opponent of a running duel wins the campaign by it.
    {
        std::lock_guard lock(game.world.worldMutex);
        if (game.world.localPlayer.state != 1) return;
    }
    if (EndsWithOwnGameOver(game)) return;
    WinCampaign(game, true);
}

void HandleBattleWithdrawal(Game& game, std::string_view text) {
    const ReadResult<BattleWithdrawal> withdrawal = ReadRelayed<BattleWithdrawal>(text);
    // Only the opponent of the running duel can give it up.
    if (!withdrawal || !IsDuelOpponent(game, withdrawal->senderIndex)) return;
    if (EndsWithOwnGameOver(game)) return;
    WinCampaign(game, false);
}

}  // namespace lc
