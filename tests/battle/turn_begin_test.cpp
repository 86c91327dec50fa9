#include <algorithm>
#include <optional>
#include <string>

#include "battle/turn_begin.h"
#include "battle/turn_sound_staging.h"
#include "battle_client_fixture.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

using testing::BattleClient;
using testing::Messages;
using testing::Sounds;

class TurnBegin : public BattleClient {
protected:
    void SetUp() override {
        BattleClient::SetUp();
        W().currentTask.SetName("任务");
        W().currentTask.SetSoundName("police");
    }
    int Count(const Sounds& sounds, const std::string& name) {
        return static_cast<int>(std::count(sounds.begin(), sounds.end(), name));
    }
    // The own general (id 10) against a task enemy of kind 11 in a task battle of that type.
    void TaskDuel(int taskType) {
        W().currentTask.SetKindCode(taskType);
        W().enemyList.Clear();
        W().enemyList.Append(Bandit(11, 7));
        FieldDuel(10, W().enemyList[1], 5);
    }
};

TEST_F(TurnBegin, NextTurnClearsTheActionsAndRebuildsMenusEveryThirdRound) {
    for (int round : {3, 4, 5, 6}) {
        SCOPED_TRACE(round);
        FieldDuel(10, RosterGeneral(20), 1);
        W().profile.SetBattleRound(round);
        W().enemyAction = W().moveTable[2].Clone();
        W().ownFighter.SetStatus(1);
        W().enemyFighter.SetStatus(2);
        host.timer.SetPeriod(80);
        TakeSounds();
        StageTurnSounds(game, kLastStagingStep);
        const Sounds sounds = TakeSounds();
        EXPECT_EQ(Count(sounds, "arrangeskills"), round % 3 == 0 ? 1 : 0);
        EXPECT_EQ(sounds.back(), "turnbegin");
        EXPECT_TRUE(W().ownAction.GetName().empty());
        EXPECT_TRUE(W().enemyAction.GetName().empty());
        EXPECT_EQ(W().ownFighter.GetStatus(), 0);
        EXPECT_EQ(W().enemyFighter.GetStatus(), 0);
        EXPECT_EQ(host.timer.Period(), 1000);
        EXPECT_EQ(W().listMode, ListMode::BattleActions);
        EXPECT_TRUE(Sent().empty());
    }
}

TEST_F(TurnBegin, DeadTaskEnemyIsBeaten) {
    TaskDuel(4);
    W().enemyList.Append(Bandit(2, 1));
    W().enemyFighter.SetHp(0);
    SettleTurn();
    BeginNextTurn(game);
    EXPECT_EQ(Me().wins, 1);
    EXPECT_EQ(W().enemyList.Count(), 1) << "the dead one left the list";
}

TEST_F(TurnBegin, WantedManSlipsAwayOnlyFromTheFourthTurnWhenQuick) {
    struct Case {
        int round;
        int speed;
        bool escapes;
    };
    for (const Case& c : {Case{3, 30000, false}, Case{4, 24, false}, Case{4, 30000, true}}) {
        SCOPED_TRACE(c.round * 100000 + c.speed);
        TaskDuel(6);
        W().profile.SetBattleRound(c.round);
        W().enemyFighter.SetSpeed(c.speed);
        Me().wins = 0;
        SettleTurn();
        BeginNextTurn(game);
        EXPECT_EQ(Me().wins, c.escapes ? 1 : 0);
        EXPECT_EQ(W().listMode, c.escapes ? ListMode::AfterBattle : ListMode::BattleActions);
        Sent();
    }
}

// Esc while the turn is told: a quick general gets away at the turn's end, a lord at 0 HP is
// carried off; nobody leaves a tournament ring so, nor gets away once the turn ended otherwise.
TEST_F(TurnBegin, FleeingOrCarriedOffGeneralRetreats) {
    struct Case {
        const char* name;
        bool flees;      // the player presses Esc while the turn is told
        int status;      // as the narration left him
        int speed;
        int engagement;
        int enemyHp;
        bool retreats;
        const char* sound;
    };
    const Case cases[] = {
        {"TooSlowToFlee", true, 0, 0, 0, 100, false, "escpre"},
        {"QuickEnoughToFlee", true, 0, 201, 0, 100, true, "escpre"},
        {"BadlyHitCannotFlee", true, 1, 201, 0, 100, false, "ban"},
        {"NoFlightFromTheRing", true, 0, 201, 1, 100, false, "escpre"},
        {"NoFlightFromABeatenEnemy", true, 0, 201, 0, 0, false, "escpre"},
        {"CarriedOff", false, 5, 0, 0, 100, true, ""},
        {"NotCarriedOffInTheRing", false, 5, 201, 1, 100, false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TaskDuel(4);
        W().ownFighter.SetStatus(c.status);
        W().ownFighter.SetSpeed(c.speed);
        W().ownFighter.SetEngagement(c.engagement);
        W().enemyFighter.SetHp(c.enemyHp);
        Me().escapes = 0;
        SettleTurn();
        TakeSounds();
        if (c.flees) {
            AttemptFlight(game);
            EXPECT_EQ(TakeSounds(), Sounds{c.sound});
        }
        BeginNextTurn(game);
        EXPECT_EQ(Me().escapes, c.retreats ? 1 : 0);
        Sent();
    }
}

// Once the fall of the own general went to the server, Esc tries no flight: the outcome stands.
// A loss of heart goes there when the telling ends, with what it costs.
TEST_F(TurnBegin, NoFlightOnceTheFallIsReported) {
    FieldDuel(10, RosterGeneral(20), 1);
    W().ownFighter.SetHp(1);
    W().ownFighter.SetTroops(0);
    W().ownFighter.SetLoyalty(-200);  // he loses heart at the blow
    W().ownFighter.SetCategory(0);
    W().ownFighter.SetSpeed(201);
    W().enemyFighter.SetPrestige(0);
    Me().lastDamage = -5;
    SettleTurn();
    BeginNextTurn(game);
    const Messages sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0], "kk     7     9hh10");
    EXPECT_EQ(MessageKey(sent[1]), DuelResultReport::kKey);
    TakeSounds();
    AttemptFlight(game);
    EXPECT_EQ(TakeSounds(), Sounds{"ban"});
    EXPECT_EQ(W().turnOutcome.ownFall, 10);
}

// Esc while the turn is told, after a blow that broke the officer's heart: the flight is drawn
// first, at the odds of his speed (he gets away when random(1, 200) is below it), and only when
// he does not get away does his loss of heart stand. Either goes to the server at once, and the
// end of the telling sends nothing more.
TEST_F(TurnBegin, AFlightAskedWhileTheTurnIsToldIsDrawnBeforeTheLossOfHeart) {
    struct Case {
        int speed;
        int trials;
        int awayAtLeast, awayAtMost;
    };
    // speed 80: 79 in 200 get away; over 2000 trials, within about five standard deviations.
    for (const Case& c : {Case{250, 50, 50, 50}, Case{1, 50, 0, 0}, Case{80, 2000, 790 - 110, 790 + 110}}) {
        SCOPED_TRACE(c.speed);
        int away = 0;
        for (int trial = 0; trial < c.trials; ++trial) {
            game.random.Seed(static_cast<uint32_t>(trial * 7919 + 13));
            FieldDuel(10, RosterGeneral(20), 1);
            W().ownFighter.SetHp(50);
            W().ownFighter.SetTroops(0);
            W().ownFighter.SetLoyalty(-200);  // he loses heart at the blow, whatever the draw
            W().ownFighter.SetCategory(0);
            W().ownFighter.SetSpeed(c.speed);
            W().enemyFighter.SetPrestige(0);
            Me().lastDamage = -5;
            SettleTurn();
            ASSERT_EQ(W().turnOutcome.ownFall, 10) << "he has lost heart";
            ReportSettledOutcome(game);
            // Not yet: what the server holds for him should the player leave, and his standing.
            const Messages atOnce = Sent();
            ASSERT_EQ(atOnce.size(), 2u);
            EXPECT_EQ(MessageKey(atOnce[0]), GeneralCareReport::kKey);
            EXPECT_EQ(atOnce[1], WriteMessage(LostHeartReport{kSelf, 10, 0}));
            TakeSounds();
            AttemptFlight(game);
            EXPECT_EQ(TakeSounds(), Sounds{"escpre"});
            const std::optional<int> outcome = W().turnOutcome.ownFall;
            ASSERT_TRUE(outcome == 0 || outcome == 10);
            if (outcome == 0) ++away;
            const Messages decided = Sent();
            ASSERT_EQ(decided.size(), 2u);
            EXPECT_EQ(decided[0], "kk     7     9hh" + std::to_string(*outcome));
            EXPECT_EQ(MessageKey(decided[1]), DuelResultReport::kKey);
            StageTurnSounds(game, kLastStagingStep);
            EXPECT_TRUE(Sent().empty());
        }
        EXPECT_GE(away, c.awayAtLeast);
        EXPECT_LE(away, c.awayAtMost);
    }
}

TEST_F(TurnBegin, FallenGeneralInAPlayerDuelIsSettledThroughTheServer) {
    struct Case {
        const char* name;
        int hp;
        int enemyPrestige;
        int loyalty;
        int engagement;
        const char* fallen;
    };
    const Case cases[] = {
        {"TakenAlive", 0, 1000, 50, 0, "kk     7     9hh10"},
        {"Killed", -3, 0, 100, 0, "kk     7     9hh-10"},
        {"BeatenInTheRing", 0, 1000, 50, 1, "kk     7     9hh-10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldDuel(10, RosterGeneral(20), 1);
        W().ownFighter.SetHp(c.hp);
        W().ownFighter.SetLoyalty(c.loyalty);
        W().ownFighter.SetEngagement(c.engagement);
        W().enemyFighter.SetPrestige(c.enemyPrestige);
        SettleTurn();
        BeginNextTurn(game);
        const Messages sent = Sent();
        ASSERT_EQ(sent.size(), 2u);
        EXPECT_EQ(sent[0], c.fallen);
        EXPECT_EQ(MessageKey(sent[1]), DuelResultReport::kKey) << "with what it costs";
        EXPECT_EQ(W().listMode, ListMode::TurnRunning) << "the confirmation is awaited";
        EXPECT_EQ(W().ownGenerals.Count(), 1);
    }
}

TEST_F(TurnBegin, HitGeneralMayLoseHeartOnlyInAPlayerDuel) {
    struct Case {
        const char* name;
        int state;
        int category;
        int lastDamage;
        bool goesOver;
    };
    const Case cases[] = {
        {"WeakAndDisloyal", 1, 0, -5, true},
        {"LordInPlayHoldsFirm", 1, 1, -5, false},
        {"NotHitThisTurn", 1, 0, 0, false},
        {"TaskBattle", 5, 0, -5, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.state == 5)
            TaskDuel(4);
        else
            FieldDuel(10, RosterGeneral(20), 1);
        W().ownFighter.SetHp(1);
        W().ownFighter.SetTroops(0);
        W().ownFighter.SetLoyalty(-200);  // below any draw: both tests pass
        W().ownFighter.SetCategory(c.category);
        W().enemyFighter.SetPrestige(0);
        Me().lastDamage = c.lastDamage;
        SettleTurn();
        BeginNextTurn(game);
        const Messages sent = Sent();
        EXPECT_EQ(!sent.empty() && sent[0] == "kk     7     9hh10", c.goesOver);
        EXPECT_EQ(W().listMode, c.goesOver ? ListMode::TurnRunning : ListMode::BattleActions);
    }
}

// In a player duel, the own general's fall goes to the server as soon as the turn is settled, not
// only when it has been told, with what the duel's end will report of it (the general as he
// leaves, gold and score; a lord carried off loses all the gold, 1 HP and no troops; a killed
// general's score). A general who loses heart waits: a flight asked while the turn is told is
// drawn first. The server holds his loss of heart meanwhile, and it goes out when the telling
// ends.
TEST_F(TurnBegin, ASettledFallGoesOutWithWhatItCostsAsSoonAsTheTurnIsSettled) {
    struct Case {
        const char* name;
        int state;
        int category;
        int hp;
        int status;  // as the narration left him
        int enemyPrestige;
        Messages atOnce;
        Messages atTheEnd;
    };
    const auto result = [](int hp, int gold, int score) {
        return WriteMessage(DuelResultReport{kSelf, 10, hp, 0, gold, score, 0});
    };
    const std::string standing = WriteMessage(GeneralCareReport{kSelf, 10, 1, 0, 4769});
    const std::string lostHeart = WriteMessage(LostHeartReport{kSelf, 10, 0});
    const int deathScore = RosterGeneral(20).GetLevel() + 10;
    const Case cases[] = {
        {"Killed", 1, 0, -3, 2, 0, {"kk     7     9hh-10", result(-3, 4769, 800 + deathScore)}, {}},
        {"TakenAlive", 1, 0, 0, 2, 1000, {"kk     7     9hh10", result(1, 4769, 800)}, {}},
        {"LordCarriedOff", 1, 1, 0, 5, 0, {"kk     7     9hh0", result(1, 0, 800)}, {}},
        {"GoesOverBadlyHit", 1, 0, 1, 1, 0, {standing, lostHeart}, {"kk     7     9hh10", result(1, 4769, 800)}},
        {"GoesOverUnhurt", 1, 0, 1, 0, 0, {standing, lostHeart}, {"kk     7     9hh10", result(1, 4769, 800)}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FieldDuel(10, RosterGeneral(20), c.state);
        W().profile.SetGold(4769);
        W().profile.SetScore(800);
        W().ownFighter.SetCategory(c.category);
        W().ownFighter.SetHp(c.hp);
        W().ownFighter.SetTroops(0);
        W().ownFighter.SetStatus(c.status);
        W().ownFighter.SetLoyalty(c.hp > 0 ? -200 : 50);  // a hit general loses heart
        W().enemyFighter.SetPrestige(c.enemyPrestige);
        Me().lastDamage = -5;
        SettleTurn();
        ReportSettledOutcome(game);
        EXPECT_EQ(Sent(), c.atOnce);
        StageTurnSounds(game, kLastStagingStep);
        EXPECT_EQ(Sent(), c.atTheEnd);
        EXPECT_EQ(W().listMode, ListMode::TurnRunning) << "the answer is awaited";
        EXPECT_EQ(W().profile.GetGold(), 4769) << "nothing is lost on this screen before it is told";
    }
}

TEST_F(TurnBegin, FallenGeneralInATaskBattleIsLostAtOnce) {
    TaskDuel(4);
    W().ownGenerals.Append(RosterGeneral(11));
    W().ownFighter.SetHp(0);
    W().ownFighter.SetStatus(2);
    SettleTurn();
    ReportSettledOutcome(game);
    EXPECT_EQ(Me().losses, 0) << "lost on this screen when the turn has been told";
    const Messages atOnce = Sent();
    ASSERT_EQ(atOnce.size(), 1u) << "no GeneralFallen outside a player duel";
    EXPECT_TRUE(atOnce[0].starts_with("mm     7bb 10")) << atOnce[0];
    BeginNextTurn(game);
    EXPECT_EQ(Me().losses, 1);
    EXPECT_EQ(W().ownGenerals.Count(), 1);
    EXPECT_EQ(Sent(), atOnce) << "the end of the duel reports the same";
}

}  // namespace
}  // namespace lc
