/*
 * Checks the 55-move table from BuiltMoves and the rules that read it. Ids 1 to 17, 18 to 37 and
 * 38 to 55 form categories 1, 2 and 3. Selected rows are compared column by column, and the
 * special effects are pinned to their moves. The rule tests cover which moves a general is offered
 * for a given form, whether current HP and troops allow use, and which moves counter which.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "data/action_rules.h"
#include "tests/data/action_tables.h"
#include "tests/data/equipment_tables.h"

namespace lc {
namespace {

using test::BuiltMoves;

TEST(MoveTable, HoldsFiftyFiveWholeRecords) {
    const Array1<GameEntity> moves = BuiltMoves();
    ASSERT_EQ(moves.Count(), kMoveCount);
    for (int id = 1; id <= kMoveCount; ++id) {
        const GameEntity& move = moves[id];
        SCOPED_TRACE(id);
        EXPECT_FALSE(move.GetName().empty());
        EXPECT_FALSE(move.GetDescription().empty());
        EXPECT_TRUE(test::IsGbk(move.GetName()));
        EXPECT_TRUE(test::IsGbk(move.GetDescription()));
        EXPECT_FALSE(move.GetSoundName().empty());
        // The boundaries fall after 17 and 37: id 17 is category 1, 18 is 2 and 38 is 3.
        EXPECT_EQ(move.GetCategory(), id <= 17 ? 1 : id <= 37 ? 2 : 3);
        EXPECT_EQ(move.GetSuccessRate(), 0);
        EXPECT_EQ(move.GetPoison(), 0);
        EXPECT_EQ(move.GetTroopRestore(), 0);
        EXPECT_EQ(move.GetRarity(), 0);
    }
}

// Field order follows the aggregate rows below, so moving a field shifts every value after it.
struct MoveRowCase {
    int id;
    const char* name;
    int series, nemesis, companion, hitValue, force, strategy;
    int maxHp, learning, command, speed, prestige, faction;
    const char* soundName;
    const char* moveSoundName;
};

TEST(MoveTable, RowsCarryTheirColumns) {
    const std::vector<MoveRowCase> cases = {
        {1, "普通攻击", 10, 0, 0, 23, 18, 0, 0, 0, 0, 0, 0, 0, "swing0", ""},
        {4, "举重若轻", 9, 0, 9, 23, 26, 0, 50, 0, 75, 0, 0, 5, "swing40", ""},
        {12, "博命绝杀", 11, 0, 0, 25, 50, 0, 60, 0, 60, 70, 0, 0, "swing6", ""},
        {30, "大愈合", 14, 0, 0, 0, 0, 0, 0, 90, 0, 0, 90, 0, "heal3", "cast1"},
        {37, "雷霆万钧", 5, 1, 0, 25, 0, 40, 0, 98, 0, 0, 0, 0, "lightning3", ""},
        {49, "拒陆马队", 8, 7, 0, 24, 46, 0, 0, 0, 92, 0, 75, 0, "spear5", "crowd12"},
        {55, "鸳鸯阵", 16, 0, 6, 0, 46, 0, 0, 88, 65, 0, 0, 0, "attack2", "array"},
    };
    const Array1<GameEntity> moves = BuiltMoves();
    for (const MoveRowCase& c : cases) {
        const GameEntity& move = moves[c.id];
        SCOPED_TRACE(c.id);
        EXPECT_EQ(move.GetName(), c.name);
        EXPECT_EQ(move.GetSeries(), c.series);
        EXPECT_EQ(move.GetNemesis(), c.nemesis);
        EXPECT_EQ(move.GetCompanion(), c.companion);
        EXPECT_EQ(move.GetHitValue(), c.hitValue);
        EXPECT_EQ(move.GetForce(), c.force);
        EXPECT_EQ(move.GetStrategy(), c.strategy);
        EXPECT_EQ(move.GetMaxHp(), c.maxHp);
        EXPECT_EQ(move.GetLearning(), c.learning);
        EXPECT_EQ(move.GetCommand(), c.command);
        EXPECT_EQ(move.GetSpeed(), c.speed);
        EXPECT_EQ(move.GetPrestige(), c.prestige);
        EXPECT_EQ(move.GetFaction(), c.faction);
        EXPECT_EQ(move.GetSoundName(), c.soundName);
        EXPECT_EQ(move.GetMoveSoundName(), c.moveSoundName);
    }
}

TEST(MoveTable, EffectsSitOnTheirMoves) {
    const Array1<GameEntity> moves = BuiltMoves();
    EXPECT_EQ(moves[28].GetHeal(), 30);
    EXPECT_EQ(moves[30].GetHeal(), 50);
    EXPECT_EQ(moves[35].GetForceChange(), -6);
    EXPECT_EQ(moves[35].GetStrategyChange(), -6);
    EXPECT_EQ(moves[35].GetMorale(), -6);
    EXPECT_EQ(moves[32].GetParalysis(), 2);
    EXPECT_EQ(moves[33].GetConfusion(), 2);
    EXPECT_EQ(moves[53].GetStun(), 2);
    EXPECT_EQ(moves[34].GetMerit(), 5);
    EXPECT_EQ(moves[36].GetArea(), 1);
    EXPECT_EQ(moves[37].GetArea(), 1);
    EXPECT_EQ(moves[47].GetStrategyChange(), -7);
    EXPECT_EQ(moves[51].GetForceChange(), 4);
    EXPECT_EQ(moves[51].GetMorale(), 4);
    // Only these two carry an area, only move 34 a theft.
    int areas = 0, thefts = 0;
    for (const GameEntity& move : moves) {
        areas += move.GetArea() > 0;
        thefts += move.GetMerit() > 0;
    }
    EXPECT_EQ(areas, 2);
    EXPECT_EQ(thefts, 1);
}

TEST(MoveOffer, AnUntrainedGeneralIsOfferedOnlyTheOpenMoves) {
    const Array1<GameEntity> moves = BuiltMoves();
    GameEntity general;
    // A default general with form 0 meets the requirements only of these nine moves.
    EXPECT_EQ(test::OfferableActionIds(general, 0, moves), (std::vector<int>{1, 2, 5, 11, 18, 20, 38, 40, 42}));
}

TEST(MoveOffer, FormPrimesAndRequirementsDecide) {
    const Array1<GameEntity> moves = BuiltMoves();
    GameEntity general;
    general.SetMaxHp(60);
    general.SetForce(80);
    // Form 10 with MaxHp 60 and Force 80 opens moves 3, 4 and 13 but still leaves out 7, 8, 9, 10
    // and 14.
    const std::vector<int> light = test::OfferableActionIds(general, 10, moves);
    auto offered = [&](int id) { return std::find(light.begin(), light.end(), id) != light.end(); };
    EXPECT_TRUE(offered(3));
    EXPECT_TRUE(offered(4));
    EXPECT_TRUE(offered(13));
    for (int id : {7, 8, 9, 10, 14}) EXPECT_FALSE(offered(id)) << id;

    // A heavy long weapon admits the moves of forms 3 and 7 only.
    general.SetMaxHp(100);
    general.SetForce(100);
    general.SetSpeed(100);
    for (int id = 1; id <= kMoveCount; ++id) {
        // Here the Faction column holds the move's prime form, and moves with 0 are skipped. With
        // form 21 only primes 3 and 7 pass, and with form 0 no primed move passes.
        const int prime = moves[id].GetFaction();
        if (prime == 0) continue;
        EXPECT_EQ(MeetsActionRequirements(general, 21, moves[id]), prime == 3 || prime == 7) << id;
        EXPECT_FALSE(MeetsActionRequirements(general, 0, moves[id])) << id;
    }
}

TEST(MoveUse, CurrentHpAndTroopsDecideUse) {
    const Array1<GameEntity> moves = BuiltMoves();
    GameEntity general;
    general.SetMaxHp(60);
    general.SetForce(80);
    general.SetHp(49);
    EXPECT_TRUE(MeetsActionRequirements(general, 10, moves[4]));
    // Requirements and use are separate checks. Move 4's MaxHp column is 50: the general
    // qualifies, yet a current HP of 49 blocks use while 50 allows it.
    EXPECT_FALSE(CanUseAction(general, moves[4], 2));
    general.SetHp(50);
    EXPECT_TRUE(CanUseAction(general, moves[4], 2));

    general.SetTroops(9);
    // Move 38 needs at least 10 troops: 9 fails and 10 passes.
    EXPECT_FALSE(CanUseAction(general, moves[38], 2));
    general.SetTroops(10);
    EXPECT_TRUE(CanUseAction(general, moves[38], 2));
}

TEST(MoveCounters, SeriesCounterAsTheTableSays) {
    const Array1<GameEntity> moves = BuiltMoves();
    // Countering runs one way only: 20 counters 18, but 18 does not counter 20.
    EXPECT_TRUE(Counters(moves[20], moves[18]));
    EXPECT_FALSE(Counters(moves[18], moves[20]));
    EXPECT_TRUE(Counters(moves[26], moves[24]));  // 金系 over 旋风
    for (int series = 0; series <= 16; ++series) {
        GameEntity attacker;
        attacker.SetSeries(series);
        // Moves 31 and 33 are countered by no series from 0 to 16.
        EXPECT_FALSE(Counters(attacker, moves[31])) << series;
        EXPECT_FALSE(Counters(attacker, moves[33])) << series;
    }
    for (int id : {26, 27, 37}) EXPECT_TRUE(Counters(moves[45], moves[id])) << id;
    EXPECT_TRUE(Counters(moves[54], moves[42]));
    EXPECT_TRUE(Counters(moves[55], moves[38]));
    // A blank action (series 0) counters nothing that has no Nemesis.
    EXPECT_FALSE(Counters(GameEntity(), moves[1]));
}

}  // namespace
}  // namespace lc
