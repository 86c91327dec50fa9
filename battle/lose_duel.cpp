#include "battle/lose_duel.h"

#include <algorithm>
#include <optional>

#include "actions/action_feedback.h"
#include "audio/sound_effects.h"
#include "battle/campaign_end.h"
#include "battle/duel_end.h"
#include "battle/win_duel.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"
#include "roster/general_table.h"

namespace lc {
namespace {

// Carried off, a lord costs all the gold his troops leave behind.
constexpr int kCarriedOffGold = -100000;

// A lord carried off keeps 1 HP and no troops, and leaves any garrison.
void CarryOff(GameEntity& lord) {
    lord.SetHp(1);
    lord.SetTroops(0);
    lord.SetMapX(0);
    lord.SetMapY(0);
}

// Gold never falls below nothing.
int GoldAfter(int gold, int change) { return std::max(0, gold + change); }

struct Loss {
    int score = 0;
    int gold = 0;
    bool tournament = false;  // a tournament match was lost
};

// What a defeat costs and brings, and the own general as he leaves the field: one taken alive
// keeps 1 HP, a match lost takes his tournament score and leaves him 1 HP, a lord carried off
// loses his troops and his garrison.
Loss SufferDefeat(GameEntity& own, const WorldState& world, int outcome, int hpBefore) {
    const int level = world.enemyFighter.GetLevel();
    Loss loss;
    if (outcome > 0) {
        own.SetHp(1);
        return loss;
    }
    if (outcome < 0) {
        if (own.GetEngagement() == 0) {
            loss.score = level + 10;
        } else {
            loss.tournament = true;
            own.SetScore(0);
            own.SetHp(1);
        }
        return loss;
    }
    if (IsCarriedOff(own)) {
        loss.gold = kCarriedOffGold;
        CarryOff(own);
        return loss;
    }
    // A hard retreat after a long duel still earns something.
    if (world.profile.GetBattleRound() >= 5 && own.GetHp() <= hpBefore - 20) {
        const bool task = world.localPlayer.state == 5;
        loss.score = 2 * level + (task ? 0 : 20);
        loss.gold = level + (task ? 0 : 10);
    }
    return loss;
}

// The rest of a defeat's narration, its sounds and its counts; carriedOff: a lord carried off
// by his troops, as he was before the defeat changed him.
void NarrateDefeat(Game& game, WorldState& world, int outcome, bool carriedOff, std::string& narration) {
    PlayerRecord& me = world.localPlayer;
    const GameEntity& own = world.ownFighter;
    const std::string ownName = own.GetName();
    const std::string enemyName = world.enemyFighter.GetName();
    const int voice = own.GetKindCode();

    if (outcome > 0) {
        if (own.GetCompanion() == world.enemyFighter.GetId())
            narration += ownName + "对" + enemyName + "本就顾念旧情，此战实属无奈，打不数合，终于难以自持，滚鞍下马，拜倒在地，归顺了" +
                         enemyName + "！";
        else
            narration += ownName + "被生擒活捉，感念" + enemyName + "不杀之恩，归降了对方！";
        PlaySoundEffect(game, "surrender");
        PlaySoundEffect(game, GeneralVoice(voice, "breath"));
        me.surrenders += 1;
        me.history.Append(ownName + "投降了" + enemyName + "！");
        return;
    }

    if (outcome < 0) {
        if (own.GetEngagement() == 0) {
            narration += ownName + "忠勇一生，抗敌至死，阵亡杀场，可悲可叹！";
            PlaySoundEffect(game, "death");
            me.losses += 1;
            me.history.Append(ownName + "不敌" + enemyName + "！");
        } else {
            narration += ownName + "学艺不精，不是" + enemyName + "的对手，他羞愧难当，无地自容，下了擂台，隐没在人群之中。";
            me.history.Append(ownName + "比武不敌" + enemyName + "。");
        }
        return;
    }

    if (carriedOff) {
        narration += me.nickname + "眼见" + ownName + "翻身落马，浑身血肉模糊，于是为保全主公性命，顾不得全军辎重，所有兵士奋勇向前，全力将" +
                     ownName + "抢出战阵，狼狈不堪地回归了本队。\r\n待得" + enemyName + "发觉不对，再来追赶时，已然追赶不上。";
        PlaySoundEffect(game, "escape");
    } else {
        narration += me.nickname + "眼见" + ownName + "不是" + enemyName + "对手，再战也是惘然，于是立即鸣金收兵，" + ownName +
                     "听到锣声，趁着混乱之际，转身回归本队。\r\n待得" + enemyName + "发觉不对，再来追赶时，" + ownName +
                     "早已走得远了。";
        PlaySoundEffect(game, "gong");
    }
    PlaySoundEffect(game, GeneralVoice(voice, "grunt"));
    me.escapes += 1;
    me.history.Append(ownName + "被" + enemyName + "击退！");
}

// The city at stake, x*10+y, that the own general in the field is the last to hold; 0 when there
// is none or another own general holds it too.
int CityLostWithFighter(const WorldState& world) {
    const PlayerRecord& me = world.localPlayer;
    if (me.battleCityX <= 0) return 0;
    for (int p = 1; p <= world.ownGenerals.Count(); ++p) {
        const GameEntity& g = world.ownGenerals[p];
        if (p != me.fighterIndex && g.GetMapX() == me.battleCityX && g.GetMapY() == me.battleCityY) return 0;
    }
    return me.battleCityX * 10 + me.battleCityY;
}

std::string GoldText(int change) {
    if (change > 0) return "赏黄金" + Dec(change) + "两。";
    if (change < 0) return "损失黄金" + Dec(-static_cast<long long>(change)) + "两。";
    return {};
}

}  // namespace

void LoseDuel(Game& game, int outcome) {
    WindowModel& window = game.platform.window;
    std::string narration;
    std::string report;
    bool gameOver = false;
    bool tournament = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        WorldState& world = game.world;
        PlayerRecord& me = world.localPlayer;
        // Only a duel with an own general out can be lost.
        if (!world.ownGenerals.Contains(me.fighterIndex) || world.ownFighter.GetName().empty()) return;
        world.turnOutcome.ownFall.reset();
        world.turnOutcome.wavers = false;
        world.turnOutcome.reported = false;
        // What the server is told, worked out from the duel as it stands before it is settled here.
        const DuelResultReport result = LossReport(world, outcome);
        const int hpBefore = world.ownGenerals[me.fighterIndex].GetHp();
        world.listMode = ListMode::AfterBattle;
        GameEntity& own = world.ownFighter;
        narration = "战斗失败！\r\n" + own.GetName() + "与" + world.enemyFighter.GetName() + "大战了" +
                    Dec(world.profile.GetBattleRound()) + "回合，终于败下阵来。\r\n";
        NarrateDefeat(game, world, outcome, IsCarriedOff(own), narration);
        const Loss loss = SufferDefeat(own, world, outcome, hpBefore);
        tournament = loss.tournament;

        world.profile.SetScore(world.profile.GetScore() + loss.score);
        world.profile.SetGold(GoldAfter(world.profile.GetGold(), loss.gold));
        me.battleLog.Append(narration);
        narration += "\r\n" + me.nickname + "获得了" + Dec(loss.score) + "分，" + GoldText(loss.gold);
        // The opponent's general fell in the same turn: one taken alive has joined, and is told.
        const std::optional<int> peerFall = world.turnOutcome.peerFall;
        if (peerFall && *peerFall > 0 && !world.enemyFighter.GetName().empty()) {
            const std::string capture = CaptureNarration(own, world.enemyFighter, me.nickname);
            me.battleLog.Append(capture);
            narration += "\r\n" + capture;
        }
        // Until his report of that turn comes, a general of his taken alive in it may still join.
        if (me.state == 1 && !tournament && !peerFall)
            world.endedDuel = EndedDuel{me.opponentId, own.GetId(), world.enemyFighter.GetId()};
        else
            world.endedDuel.reset();

        if (outcome != 0 && own.GetEngagement() == 0) {
            // Surrendered or killed: he is gone, and with him a city that nobody else holds.
            world.ownGenerals.RemoveAt(me.fighterIndex);
            const int x = result.lostCity / 10, y = result.lostCity % 10;
            if (result.lostCity != 0 && world.mapGrid.Contains(x) && world.mapGrid[x].Contains(y))
                world.mapGrid[x][y].SetOwner(0);
        } else {
            own.SetMerit(own.GetMerit() + loss.score);
            world.ownGenerals[me.fighterIndex] = own.Clone();
            ResetGeneralAfterBattle(world, me.fighterIndex);
        }

        gameOver = world.ownGenerals.Empty();
        report = gameOver ? WriteMessage(GameOverReport{me.playerId, me.opponentId}) : WriteMessage(result);
    }
    game.platform.client.Send(report);
    if (gameOver) {
        game.platform.timer.SetPeriod(0);
        window.SetMenuEnabled("查看(&V)", false);
        narration += "\r\n非常不幸，你已经是孤家寡人了！游戏失败，连线已终止，您可以提交本次游戏的战果到声弈网，如想卷土重来，请你重新打开游戏程序再重整旗鼓吧。";
    }
    ShowDuelEnd(game, narration, gameOver);
    if (!gameOver) game.platform.timer.SetPeriod(1000);
    CountCampaignDuel(game);

    if (tournament) {
        EndTournamentFight(game, "lose");
        return;
    }
    FinishDuel(game, false, gameOver);
    if (!gameOver) return;
    // The end of the game has gone to the server, from a player duel: the timer, which may be
    // telling the turn that ended it, reports it no more, and the opponent's words change nothing.
    std::lock_guard lock(game.world.worldMutex);
    PlayerRecord& me = game.world.localPlayer;
    if (me.state == 1) me.state = -1;
}

void HandleFallenConfirmation(Game& game, std::string_view text) {
    const ReadResult<FallenConfirmation> confirmation = ReadMessage<FallenConfirmation>(text);
    if (!confirmation) return;
    {
        // Only the answer to this client's own report counts.
        std::lock_guard lock(game.world.worldMutex);
        TurnOutcome& settled = game.world.turnOutcome;
        if (!settled.reported) return;
        // The defeat is told once the turn is.
        if (!settled.told) {
            settled.confirmedFall = confirmation->outcome;
            return;
        }
    }
    LoseDuel(game, confirmation->outcome);
}

bool IsCarriedOff(const GameEntity& own) { return own.GetHp() <= 0 && IsLordInPlay(own); }

DuelResultReport LossReport(const WorldState& world, int outcome) {
    const PlayerRecord& me = world.localPlayer;
    GameEntity own = world.ownFighter.Clone();
    const int hpBefore = world.ownGenerals.Contains(me.fighterIndex) ? world.ownGenerals[me.fighterIndex].GetHp() : own.GetHp();
    const Loss loss = SufferDefeat(own, world, outcome, hpBefore);
    const bool lost = outcome != 0 && own.GetEngagement() == 0;
    // One who stays his is kept as his list will show him, a heal above his maximum gone.
    return DuelResultReport{me.playerId,
                            own.GetId(),
                            lost ? own.GetHp() : std::min(own.GetHp(), own.GetMaxHp()),
                            own.GetTroops(),
                            GoldAfter(world.profile.GetGold(), loss.gold),
                            world.profile.GetScore() + loss.score,
                            lost ? CityLostWithFighter(world) : 0};
}

std::optional<GeneralFallen> TakeFallReport(WorldState& world) {
    TurnOutcome& settled = world.turnOutcome;
    const PlayerRecord& me = world.localPlayer;
    if (me.state != 1 || !settled.ownFall || settled.reported) return std::nullopt;
    settled.reported = true;
    return GeneralFallen{me.playerId, me.opponentId, *settled.ownFall};
}

bool LoseSettledFall(Game& game) {
    int outcome = 0;
    std::optional<GeneralFallen> fallen;
    {
        std::lock_guard lock(game.world.worldMutex);
        TurnOutcome& settled = game.world.turnOutcome;
        if (game.world.localPlayer.state != 1 || !settled.ownFall) return false;
        // The battle ends before the telling does: a loss of heart stands, as at its end.
        settled.wavers = false;
        outcome = *settled.ownFall;
        fallen = TakeFallReport(game.world);
    }
    // The server counts the fall too, though the duel is over; its answer changes nothing here.
    if (fallen) game.platform.client.Send(WriteMessage(*fallen));
    LoseDuel(game, outcome);
    return true;
}

}  // namespace lc
