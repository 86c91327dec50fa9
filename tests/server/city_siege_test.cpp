/*
 * Tests AnswerCityAttack, the server's answer when a player asks to besiege the city at (1, 3).
 * The CitySiege fixture builds a world with an attacker standing on the city's cell and a busy
 * owner whose two generals garrison it. Each test then posts one CityAttackRequest and checks the
 * generals, the cell, the players' gold and score, the SiegeReport each side receives and the last
 * news line. The game's generator is seeded so that exact stamina and defence figures can be
 * asserted, while troop losses are checked only within ranges.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/random.h"
#include "server/city_siege.h"
#include "protocol/wire_messages.h"
#include "server/world_server.h"

namespace lc {
namespace {

using testing::Messages;

// 成都 at (1, 3).
constexpr int kX = 1, kY = 3;
// General ids for the attacker's general and for the two generals that garrison the city.
constexpr int kAttacker = 30, kFirst = 40, kSecond = 41;


class CitySiege : public ::testing::Test {
protected:
    // Both players must exist before their indices are used on the cell and the player table, and
    // the generals come last because they name those indices. Tests that loop over cases call
    // SetUp again so that each case starts from this state.
    void SetUp() override {
        attacker = server.AddPlayer("攻者", 100, true, kX, kY);  // before the walls
        owner = server.AddPlayer("守者", 100);
        ws.FreeAll();
        ws.With([&](World& w) {
            w.mapGrid[kX][kY].SetOwner(owner);
            w.mapGrid[kX][kY].SetDefence(40);
            w.playerTable[owner].state = 1;  // busy: the server fights the siege itself
            w.playerTable[attacker].score = 500;
        });
        // Baselines that the loss checks subtract from: the attacker has stamina 100 and 5000
        // troops, and the defenders have stamina 80 with 3000 and 1500 troops.
        Attacker(100, 5000);
        Defender(kFirst, 80, 3000, 80, 60, 70);
        Defender(kSecond, 80, 1500, 60, 50, 40);
    }
    // Rewrites the attacker's general with the given stamina and troops and fixed abilities, so a
    // test can weaken it after SetUp.
    void Attacker(int hp, int troops) {
        ws.SetGeneral(kAttacker, {.owner = attacker, .hp = hp, .troops = troops, .force = 90, .learning = 70,
                                  .strategy = 80, .speed = 60, .loyalty = 90, .prestige = 50});
    }
    // A general counts as part of the garrison because its garrison coordinates equal the city's.
    void Defender(int id, int hp, int troops, int force, int learning, int strategy) {
        ws.SetGeneral(id, {.owner = owner, .hp = hp, .troops = troops, .force = force, .learning = learning,
                           .strategy = strategy, .garrisonX = kX, .garrisonY = kY});
    }
    // A seed whose first draw over a garrison of `size` picks `position`.
    void DrawDefender(int position, int size) {
        // Tries seeds from 1 upward with the same Random15 Range draw and seeds the game with the
        // first match. For example, DrawDefender(1, 2) finds a seed whose Range(1, 2) gives 1, so
        // kFirst fights.
        uint32_t seed = 1;
        while (Random15(seed).Range(1, size) != position) ++seed;
        ws.game().random.Seed(seed);
    }
    // The request is sent from player `by`'s address, which defaults to `index`. Passing another
    // `by` makes one connection claim another player's index.
    void Attack(int index, int general, int by = 0) {
        AnswerCityAttack(ws.game(), WriteMessage(CityAttackRequest{index, kX, kY, general}),
                         server.AddressOf(by == 0 ? index : by));
    }
    // Records a failure unless exactly one message arrived and it parses as a SiegeReport. An
    // empty report is returned then, so the test can go on.
    SiegeReport Report(const Messages& got) {
        EXPECT_EQ(got.size(), 1u);
        const auto report = got.empty() ? ReadResult<SiegeReport>{} : ReadMessage<SiegeReport>(got[0]);
        EXPECT_TRUE(report) << report.error;
        return report ? *report.message : SiegeReport{};
    }

    testing::WorldServer ws;
    testing::ServerWithPlayers& server = ws.server;
    int attacker = 0, owner = 0;
};

TEST_F(CitySiege, WorkedSiegeBeforeAndInTheFinalStage) {
    struct Case {
        int finalStage, defenderStamina, tdLow, tdHigh;
    };
    // Only finalStage differs between the cases, and with it the defender's stamina loss (80 to 74
    // is 6 before, 80 to 73 is 7 in the final stage) and the range of his troop loss.
    for (const Case c : {Case{0, 74, 710, 759}, Case{1, 73, 750, 799}}) {
        SetUp();
        ws.With([&](World& w) { w.serverState.finalStage = c.finalStage; });
        DrawDefender(1, 2);
        Attack(attacker, kAttacker);
        // Fixed losses: defence goes from 40 to 37 and the attacker's stamina from 100 to 97,
        // matching the report's 3 points.
        EXPECT_EQ(ws.Cell(kX, kY).GetDefence(), 37);
        const GameEntity a = ws.General(kAttacker), d = ws.General(kFirst);
        EXPECT_EQ(a.GetHp(), 97);
        EXPECT_GE(5000 - a.GetTroops(), 270);
        EXPECT_LE(5000 - a.GetTroops(), 359);
        EXPECT_EQ(d.GetHp(), c.defenderStamina);
        EXPECT_GE(3000 - d.GetTroops(), c.tdLow);
        EXPECT_LE(3000 - d.GetTroops(), c.tdHigh);
        EXPECT_EQ(ws.General(kSecond).GetHp(), 80) << "only the drawn defender fights";
        // With 730 troops lost in the first case: (80 - 74 + 730/100 + 3) / 5 = (6 + 7 + 3) / 5 =
        // 3 by integer division.
        const int points = (80 - c.defenderStamina + (3000 - d.GetTroops()) / 100 + 3) / 5;
        // The siege costs the attacker 10 of his 100 gold.
        EXPECT_EQ(ws.Player(attacker).gold, 90);
        EXPECT_EQ(ws.Player(attacker).score, 500 + points);

        const SiegeReport mine = Report(server.ReceivedBy(attacker));
        EXPECT_EQ(mine.general, kAttacker);
        EXPECT_EQ(mine.stamina, 97);
        EXPECT_EQ(mine.attackerScore, 500 + points);
        EXPECT_EQ(mine.defence, 37);
        EXPECT_EQ(mine.surrenderedGeneral, 0);
        EXPECT_EQ(mine.ownerKept, 1);
        // The owner's report is this same text without the attacker's points line, so one string
        // serves both checks.
        const std::string report = a.GetName() + "对成都发起了猛攻！" + d.GetName() + "统兵严守城池。\r\n结果，" +
                                   a.GetName() + "损失了3点体力和" + std::to_string(5000 - a.GetTroops()) + "名兵卒，" +
                                   d.GetName() + "损失了" + std::to_string(80 - c.defenderStamina) + "点体力和" +
                                   std::to_string(3000 - d.GetTroops()) + "名兵卒，成都城防下降3点！";
        EXPECT_EQ(mine.report, report + "\r\n攻者获得" + std::to_string(points) + "分。");
        const SiegeReport theirs = Report(server.ReceivedBy(owner));
        EXPECT_EQ(theirs.general, kFirst);
        EXPECT_EQ(theirs.attackerScore, 0);
        EXPECT_EQ(theirs.ownerKept, 1);
        EXPECT_EQ(theirs.report, report);
        EXPECT_EQ(ws.LastNews(), a.GetName() + "对成都发起了猛攻！");
    }
}

TEST_F(CitySiege, AWeakAttackerKeepsOneStaminaAndNoTroops) {
    // Against a garrison so strong that the stamina loss would reach the weakest attacker's 30.
    Defender(kFirst, 80, 300000, 80, 60, 70);
    // With only 30 stamina and 100 troops, the losses would exceed what the attacker has. Stamina
    // stops at 1 and troops at 0.
    Attacker(30, 100);
    Attack(attacker, kAttacker);
    EXPECT_EQ(ws.General(kAttacker).GetHp(), 1);
    EXPECT_EQ(ws.General(kAttacker).GetTroops(), 0);
}

TEST_F(CitySiege, FinalStageDefenderSurrendersAndTheCityFallsEmpty) {
    // Moving kSecond off the city leaves kFirst as the only defender, so no seed has to be drawn.
    ws.With([](World& w) {
        w.serverState.finalStage = 1;
        w.roster[kSecond].SetMapX(0);
        w.roster[kSecond].SetMapY(0);
    });
    // In the final stage a defender with 5 stamina and 50 troops surrenders. He passes to the
    // attacker with stamina 1 and leaves the cell, and the emptied city loses its owner.
    Defender(kFirst, 5, 50, 80, 60, 70);
    Attack(attacker, kAttacker);
    const GameEntity d = ws.General(kFirst);
    EXPECT_EQ(d.GetOwner(), attacker);
    EXPECT_EQ(d.GetHp(), 1);
    EXPECT_EQ(d.GetMapX(), 0);
    EXPECT_EQ(ws.Cell(kX, kY).GetOwner(), 0);
    const std::string tail = "\r\n" + d.GetName() + "见兵临城下，大势已去，终于出城投降，归顺了攻者。\r\n成都无人把守，重新轮为一座空城。";
    const SiegeReport mine = Report(server.ReceivedBy(attacker));
    EXPECT_EQ(mine.surrenderedGeneral, kFirst);
    EXPECT_EQ(mine.ownerKept, 1);
    EXPECT_NE(mine.report.find(tail + "\r\n攻者获得"), std::string::npos);
    const SiegeReport theirs = Report(server.ReceivedBy(owner));
    EXPECT_EQ(theirs.surrenderedGeneral, kFirst);
    // Only the owner's copy carries ownerKept 0; the attacker's copy still shows 1.
    EXPECT_EQ(theirs.ownerKept, 0);
    EXPECT_EQ(theirs.report.substr(theirs.report.size() - tail.size()), tail);
    EXPECT_EQ(ws.LastNews(), ws.General(kAttacker).GetName() + "对成都发起了猛攻！" + d.GetName() + "投降！");
}

// An offline owner receives no message; the report goes into his offline events instead.
TEST_F(CitySiege, AnOfflineOwnerFindsTheReportAmongHisEvents) {
    const int away = server.AddPlayer("远方", 0, false);
    ws.With([&](World& w) {
        w.mapGrid[kX][kY].SetOwner(away);
        w.roster[kFirst].SetOwner(away);
        w.roster[kSecond].SetOwner(away);
    });
    Attack(attacker, kAttacker);
    const SiegeReport mine = Report(server.ReceivedBy(attacker));
    const PlayerRecord record = ws.Player(away);
    const std::string pointsLine = mine.report.substr(mine.report.rfind("\r\n"));
    // rfind finds the last CRLF, where the points line starts. The newest stored event, read at
    // index Count(), plus that line must equal the attacker's whole report.
    EXPECT_EQ(record.offlineEvents[record.offlineEvents.Count()] + pointsLine, mine.report);
}

TEST_F(CitySiege, AnIdleOnlineOwnerDefendsInADuel) {
    // An online owner in state 0 is offered a duel through BattleStart in place of a siege, so no
    // stamina or gold is taken.
    ws.With([&](World& w) { w.playerTable[owner].state = 0; });
    Attack(attacker, kAttacker);
    const Messages theirs = server.ReceivedBy(owner);
    ASSERT_EQ(theirs.size(), 1u);
    const auto start = ReadMessage<BattleStart>(theirs[0]);
    ASSERT_TRUE(start) << theirs[0];
    EXPECT_EQ(start->cityId, 13);
    EXPECT_EQ(start->opponentIndex, attacker);
    EXPECT_EQ(ws.General(kAttacker).GetHp(), 100) << "no siege";
    EXPECT_EQ(ws.Player(attacker).gold, 100);
}

TEST_F(CitySiege, RefusedOrRedirectedAttacks) {
    // Another player's general, another player's index, one's own city: nothing at all.
    Attack(attacker, kFirst);
    Attack(owner, kAttacker, attacker);
    ws.With([&](World& w) { w.mapGrid[kX][kY].SetOwner(attacker); });
    Attack(attacker, kAttacker);
    EXPECT_EQ(server.ReceivedBy(attacker), Messages{});
    EXPECT_EQ(ws.General(kAttacker).GetHp(), 100);
    EXPECT_EQ(ws.General(kFirst).GetHp(), 80);

    // An unowned city is never besieged, and the attacker is only told that it is unguarded.
    ws.With([&](World& w) { w.mapGrid[kX][kY].SetOwner(0); });
    Attack(attacker, kAttacker);
    EXPECT_EQ(server.ReceivedBy(attacker), Messages{"cc成都无人守卫，如果你符合条件，请按F5刷新后再占领城池。"});
}

// What the client's rules ask of an attack holds on the server too: the attacker stands before
// the walls, and his general is fit to fight and guards no city.
TEST_F(CitySiege, AnAttackFollowsTheRulesOfTheClient) {
    struct Case {
        const char* name;
        int attackerX, attackerY, hp, garrisonX;
    };
    // Each case breaks one rule: the attacker stands on another cell, the general has only 29
    // stamina, or the general's map position is set to (5, 5). A garrisonX of 0 clears that
    // position for the other cases. Every case must leave everything untouched.
    for (const Case& c : {Case{"FromAnotherCell", 1, 6, 100, 0}, Case{"TooWeak", kX, kY, 29, 0},
                          Case{"GuardingACity", kX, kY, 100, 5}}) {
        SCOPED_TRACE(c.name);
        ws.With([&](World& w) {
            w.playerTable[attacker].mapX = c.attackerX;
            w.playerTable[attacker].mapY = c.attackerY;
            w.roster[kAttacker].SetHp(c.hp);
            w.roster[kAttacker].SetMapX(c.garrisonX);
            w.roster[kAttacker].SetMapY(c.garrisonX);
        });
        Attack(attacker, kAttacker);
        EXPECT_EQ(server.ReceivedBy(attacker), Messages{});
        EXPECT_EQ(server.ReceivedBy(owner), Messages{});
        EXPECT_EQ(ws.General(kFirst).GetHp(), 80);
        EXPECT_EQ(ws.Cell(kX, kY).GetDefence(), 40);
        EXPECT_EQ(ws.Player(attacker).gold, 100);
    }
}

// With both defenders moved off the city, the owned city is freed without a fight. Its owner
// becomes 0, a news line is added, and the attacker gets the same unguarded message as for an
// unowned city.
TEST_F(CitySiege, AnOwnedCityWithoutGarrisonFallsFree) {
    ws.With([&](World& w) {
        for (const int id : {kFirst, kSecond}) w.roster[id].SetMapX(0);
    });
    Attack(attacker, kAttacker);
    EXPECT_EQ(server.ReceivedBy(attacker), Messages{"cc成都无人守卫，如果你符合条件，请按F5刷新后再占领城池。"});
    EXPECT_EQ(ws.Cell(kX, kY).GetOwner(), 0);
    EXPECT_EQ(ws.LastNews(), "成都无人把守，重新轮为一座空城。");
    EXPECT_EQ(ws.General(kAttacker).GetHp(), 100);
}

}  // namespace
}  // namespace lc
