#include "battle/win_duel.h"

#include <algorithm>

#include "audio/sound_effects.h"
#include "audio/sound_slot.h"
#include "battle/campaign_end.h"
#include "battle/duel_end.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "data/table_lookup.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"
#include "shell/own_generals_list.h"
#include "shell/show_in_display_box.h"

namespace lc {
namespace {

// The enemy general (a roster id) surrendered: a fresh copy of his roster record joins,
// exhausted, without troops or garrison.
void TakeCaptive(WorldState& world, int general) {
    const GameEntity* record = FindById(world.roster, general);
    if (!record) return;
    GameEntity captive = record->Clone();
    captive.SetMapX(0);
    captive.SetMapY(0);
    captive.SetHp(1);
    captive.SetTroops(0);
    world.ownGenerals.Append(std::move(captive));
}

struct Reward {
    int score = 0;
    int gold = 0;
};

// What a victory brings, and the own general as he comes back from it: a match won scores him
// a win; one left with no strength keeps 1 HP.
Reward Triumph(GameEntity& own, const WorldState& world, int outcome, int hpBefore) {
    const int level = world.enemyFighter.GetLevel();
    if (outcome < 0) {
        if (own.GetEngagement() != 0) {
            own.SetScore(own.GetScore() + 1);
            return {};
        }
        if (world.localPlayer.state == 5) return {20 + 3 * level, 20 + 3 * level};
        return {60 + 10 * level, 80 + 8 * level};
    }
    if (own.GetHp() <= 0) own.SetHp(1);
    if (world.profile.GetBattleRound() < 5) return {};
    // A hard duel cost the own general 10 HP or more.
    const bool hard = own.GetHp() <= hpBefore - 10;
    if (outcome == 0) return {5 * level + (hard ? 40 : 0), 5 * level + (hard ? 60 : 0)};
    return {6 * level + (hard ? 50 : 0), 10 * level + (hard ? 100 : 0)};
}

// The score and gold of a victory, and its narration; changes the fighters as the outcome says.
// tournamentScore: the general's new tournament score after a won match, else 0.
Reward SettleVictory(Game& game, WorldState& world, int outcome, int hpBefore, std::string& narration,
                     int& tournamentScore) {
    PlayerRecord& me = world.localPlayer;
    GameEntity& own = world.ownFighter;
    const GameEntity& enemy = world.enemyFighter;
    const std::string ownName = own.GetName();
    const std::string enemyName = enemy.GetName();
    const int rounds = world.profile.GetBattleRound();
    const Reward reward = Triumph(own, world, outcome, hpBefore);

    if (outcome < 0) {
        // His death cry, from the side where he was heard.
        PlaySoundSlot(world.voiceBankB, enemy.GetDieSlot(), GetSoundSlotPan(world.voiceBankB, enemy.GetMoveSoundSlot()));
        if (own.GetEngagement() != 0) {
            narration = "敌人落败！\r\n" + ownName + "本领高强，当人不让，立挫" + enemyName + "，胜了一战，成为新擂主！";
            me.history.Append(ownName + "比武完胜" + enemyName + "。");
            tournamentScore = own.GetScore();
            return reward;
        }
        // Told by the blow of the turn that felled him, though the next turn may be open by now.
        const std::string how =
            world.turnOutcome.ownActionCategory == 1 ? "被" + ownName + "斩于马下。" : std::string("死于阵前。");
        narration = "敌军大败！\r\n" + enemyName + how + "我军凯旋而归！";
        PlaySoundEffect(game, "win1");
        return reward;
    }

    if (outcome == 0) {
        PlaySoundEffect(game, "escok");
        narration = "战斗胜利！\r\n经过" + Dec(rounds) + "回合的撕杀，" + enemyName + "终于不敌" + ownName +
                    "，趁乱落荒而逃！\r\n" + ownName + "眼见追赶不上，只得兴兴而归，回归本队。";
        return reward;
    }

    TakeCaptive(world, enemy.GetId());
    narration = CaptureNarration(own, enemy, me.nickname);
    PlaySoundEffect(game, "win2");
    return reward;
}

// The report of the opponent's general in the last turn of a duel that the own general lost by
// leaving the field, come after that loss was told (or the battle ended): a general of his taken
// alive joins, with the words of his capture, and the list waiting for the next general shows
// him. Anything else of that turn changes nothing now.
void JoinLateCaptive(Game& game, const GeneralFallen& fallen) {
    std::string capture;
    bool listWaits = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        WorldState& world = game.world;
        PlayerRecord& me = world.localPlayer;
        if (!world.endedDuel || world.endedDuel->opponentId != fallen.senderIndex) return;
        const EndedDuel ended = *world.endedDuel;
        if (fallen.outcome != ended.enemyGeneral) return;
        world.endedDuel.reset();
        const GameEntity* taker = FindById(world.roster, ended.ownGeneral);
        const GameEntity* captive = FindById(world.roster, ended.enemyGeneral);
        if (!taker || !captive) return;
        TakeCaptive(world, ended.enemyGeneral);
        capture = CaptureNarration(*taker, *captive, me.nickname);
        me.battleLog.Append(capture);
        listWaits = me.state == 1 && world.listMode == ListMode::Generals && world.ownFighter.GetName().empty();
    }
    if (listWaits) ShowOwnGeneralsList(game);
    AppendToDisplayBox(game.platform.window, capture, AppendedLine::FocusRenewed);
}

}  // namespace

std::string CaptureNarration(const GameEntity& own, const GameEntity& captive, const std::string& nickname) {
    const std::string ownName = own.GetName();
    const std::string captiveName = captive.GetName();
    if (captive.GetCompanion() == own.GetId())
        return captiveName + "对" + ownName + "本就顾念旧情，此战实属无奈，打不数合，终于难以自持，滚鞍下马，拜倒在地，归顺了" +
               ownName + "！";
    return "敌军大败！\r\n" + captiveName + "不敌" + ownName + "，落马被擒，" + ownName + "凯旋而归！\r\n" + captiveName +
           "感念" + ownName + "不杀之恩，决定归降，从此以后" + captiveName + "就在" + nickname + "帐下听令了！";
}

DuelResultReport VictoryReport(const WorldState& world, int outcome) {
    const PlayerRecord& me = world.localPlayer;
    GameEntity own = world.ownFighter.Clone();
    const int hpBefore = world.ownGenerals.Contains(me.fighterIndex) ? world.ownGenerals[me.fighterIndex].GetHp() : own.GetHp();
    const Reward reward = Triumph(own, world, outcome, hpBefore);
    // He is kept as his list will show him, a heal above his maximum gone.
    return DuelResultReport{me.playerId,
                            own.GetId(),
                            std::min(own.GetHp(), own.GetMaxHp()),
                            own.GetTroops(),
                            world.profile.GetGold() + reward.gold,
                            world.profile.GetScore() + reward.score,
                            0};
}

void WinDuel(Game& game, int outcome) {
    std::string narration;
    std::string report;
    int tournamentScore = 0;
    {
        std::lock_guard lock(game.world.worldMutex);
        WorldState& world = game.world;
        PlayerRecord& me = world.localPlayer;
        if (!world.ownGenerals.Contains(me.fighterIndex) || me.opponentGeneral < 1 ||
            world.ownFighter.GetName().empty() || world.enemyFighter.GetName().empty())
            return;
        // What the server is told, worked out from the duel as it stands before it is settled here.
        report = WriteMessage(VictoryReport(world, outcome));
        world.listMode = ListMode::AfterBattle;
        const int hpBefore = world.ownGenerals[me.fighterIndex].GetHp();
        const Reward reward = SettleVictory(game, world, outcome, hpBefore, narration, tournamentScore);

        GameEntity& own = world.ownFighter;
        world.profile.SetScore(world.profile.GetScore() + reward.score);
        world.profile.SetGold(world.profile.GetGold() + reward.gold);
        me.wins += 1;
        me.history.Append(own.GetName() + "战胜" + world.enemyFighter.GetName() + "！");
        own.SetMerit(own.GetMerit() + reward.score);

        me.battleLog.Append(narration);
        narration += "\r\n" + me.nickname + "获得了" + Dec(reward.score) + "分，赏黄金" + Dec(reward.gold) + "两！";
        world.ownGenerals[me.fighterIndex] = own.Clone();
        ResetGeneralAfterBattle(world, me.fighterIndex);
    }
    game.platform.client.Send(report);
    ShowDuelEnd(game, narration, false);
    game.platform.timer.SetPeriod(1000);
    CountCampaignDuel(game);

    if (tournamentScore > 0) {
        EndTournamentFight(game, "win3");
        return;
    }
    FinishDuel(game, true, false);
}

void HandleGeneralFallen(Game& game, std::string_view text) {
    const ReadResult<GeneralFallen> fallen = ReadRelayed<GeneralFallen>(text);
    if (!fallen) return;
    bool inTurn = false;
    std::string won;
    {
        std::lock_guard lock(game.world.worldMutex);
        WorldState& world = game.world;
        const PlayerRecord& me = world.localPlayer;
        TurnOutcome& turn = world.turnOutcome;
        // Only the opponent of the running duel reports his general's fall while a turn is
        // chosen or told; else it can only be the last turn of a duel already lost.
        inTurn = me.state == 1 && fallen->senderIndex == me.opponentId &&
                 (world.listMode == ListMode::BattleActions || world.listMode == ListMode::TurnRunning);
        if (inTurn && turn.ownFall) {
            // The turn also took the own general off the field: both generals left it and
            // neither wins the duel, whichever report comes first; a general who surrendered
            // joins all the same, as the server has him join, and is told with the own defeat.
            if (turn.peerFall) return;
            turn.peerFall = fallen->outcome;
            if (fallen->outcome > 0 && !world.enemyFighter.GetName().empty())
                TakeCaptive(world, world.enemyFighter.GetId());
            return;
        }
        if (inTurn && world.listMode == ListMode::TurnRunning && !turn.told) {
            // Told when the turn is, as its blows are; what the win brings counts at once, so
            // that it stands whatever becomes of this client while the turn is told.
            if (turn.peerFall) return;
            turn.peerFall = fallen->outcome;
            won = WriteMessage(VictoryReport(world, fallen->outcome));
        }
    }
    if (!won.empty()) {
        game.platform.client.Send(won);
        return;
    }
    if (inTurn)
        WinDuel(game, fallen->outcome);
    else
        JoinLateCaptive(game, *fallen);
}

bool WinHeldDuel(Game& game) {
    int outcome = 0;
    {
        std::lock_guard lock(game.world.worldMutex);
        const TurnOutcome& turn = game.world.turnOutcome;
        if (!turn.peerFall || turn.ownFall) return false;
        outcome = *turn.peerFall;
    }
    WinDuel(game, outcome);
    return true;
}

}  // namespace lc
