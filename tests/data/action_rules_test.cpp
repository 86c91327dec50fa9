#include <gtest/gtest.h>

#include <vector>

#include "data/action_rules.h"
#include "tests/data/action_tables.h"

namespace lc {
namespace {

struct Tables {
    Array1<GameEntity> moves = test::BuiltMoves();
    Array1<GameEntity> skills = test::BuiltSkills();
    Array1<GameEntity> items = test::BuiltItemActions();
    Array1<GameEntity> beastAttacks = test::BuiltBeastAttacks();
    ActionTables View() const { return {moves, skills, items, beastAttacks}; }
};

TEST(FindAction, TakesOnlyTheFourKindsAndIdsInsideTheirTables) {
    const Tables tables;
    const ActionTables view = tables.View();
    struct Case {
        int kind, id;
        const char* name;  // nullptr: refused
    };
    const std::vector<Case> cases = {
        {1, 1, "普通攻击"}, {1, 55, "鸳鸯阵"}, {2, 110, "碉堡强弩"}, {3, 2, "养生丹"}, {4, 6, "猛 咬"},
        {1, 0, nullptr},    {1, 56, nullptr},   {2, -3, nullptr},       {3, 54, nullptr}, {4, 31, nullptr},
        {0, 1, nullptr},    {5, 1, nullptr},    {9, 1, nullptr},        {-1, 1, nullptr}, {1000, 1, nullptr},
    };
    for (const Case& c : cases) {
        const GameEntity* action = FindAction(view, c.kind, c.id);
        if (c.name == nullptr) {
            EXPECT_EQ(action, nullptr) << c.kind << " " << c.id;
        } else {
            ASSERT_NE(action, nullptr) << c.kind << " " << c.id;
            EXPECT_EQ(action->GetName(), c.name);
            EXPECT_EQ(action->GetKindCode(), c.kind);
        }
    }
}

TEST(DamageTaken, LightAndDefenceHalveAllOutDoubles) {
    const Tables tables;
    EXPECT_EQ(DamageTakenFactor(tables.moves[2]), 0.5);
    EXPECT_EQ(DamageTakenFactor(tables.items[5]), 0.5);  // a tonic is 防御系
    EXPECT_EQ(DamageTakenFactor(tables.moves[11]), 2.0);
    EXPECT_EQ(DamageTakenFactor(tables.moves[5]), 1.0);
    EXPECT_EQ(DamageTakenFactor(tables.moves[18]), 1.0);
}

TEST(Modifiers, ValuesReplaceAndNeverAddUp) {
    const Tables tables;
    GameEntity user;
    user.SetForceChange(3);
    RaiseOwnModifiers(tables.moves[17], user);
    EXPECT_EQ(user.GetForceChange(), 6);
    RaiseOwnModifiers(tables.moves[17], user);
    EXPECT_EQ(user.GetForceChange(), 6);
    user.SetForceChange(9);
    RaiseOwnModifiers(tables.moves[17], user);
    EXPECT_EQ(user.GetForceChange(), 9);

    // Negative values lower the opponent's, and only when his is higher.
    GameEntity opponent;
    opponent.SetMorale(4);
    opponent.SetStrategyChange(-8);
    ApplyOpponentEffects(tables.moves[35], opponent);
    EXPECT_EQ(opponent.GetForceChange(), -6);
    EXPECT_EQ(opponent.GetMorale(), -6);
    EXPECT_EQ(opponent.GetStrategyChange(), -8);
    // The user's own modifiers are untouched by a lowering move.
    GameEntity lowerer;
    RaiseOwnModifiers(tables.moves[35], lowerer);
    EXPECT_EQ(lowerer, GameEntity());
}

TEST(StatusCounters, ACounterOfVBarsItsKindWhileAboveZero) {
    const Tables tables;
    GameEntity opponent;
    opponent.SetHp(100);
    opponent.SetTroops(5000);
    ApplyOpponentEffects(tables.skills[2], opponent);  // stun 4
    EXPECT_EQ(opponent.GetStun(), 4);
    // Three upkeeps leave it barred, the fourth frees it.
    int barredTurns = 0;
    for (int turn = 1; turn <= 6; ++turn) {
        opponent.SetStun(std::max(0, opponent.GetStun() - 1));
        barredTurns += !CanUseAction(opponent, tables.moves[18], 2);
    }
    EXPECT_EQ(barredTurns, 3);

    GameEntity paralysed;
    paralysed.SetHp(100);
    ApplyOpponentEffects(tables.moves[32], paralysed);
    EXPECT_FALSE(CanUseAction(paralysed, tables.moves[5], 2));
    EXPECT_FALSE(CanUseAction(paralysed, tables.skills[4], 3));
    EXPECT_TRUE(CanUseAction(paralysed, tables.moves[1], 1));
    EXPECT_TRUE(CanUseAction(paralysed, tables.moves[18], 2));
    // A counter already higher stays.
    paralysed.SetParalysis(5);
    ApplyOpponentEffects(tables.moves[32], paralysed);
    EXPECT_EQ(paralysed.GetParalysis(), 5);
}

TEST(Poison, OnlyAttacksAndStratagemsPoison) {
    const Tables tables;
    GameEntity struck;
    ApplyOpponentEffects(tables.skills[77], struck);  // a troop attack
    EXPECT_EQ(struck.GetPoison(), 0);
    ApplyOpponentEffects(tables.skills[36], struck);
    EXPECT_EQ(struck.GetPoison(), 70);
    ApplyOpponentEffects(tables.skills[98], struck);
    EXPECT_EQ(struck.GetPoison(), 70);
}

TEST(GoldTheftRule, TakesAShareOfThePowerButOnlyWhatIsThere) {
    const Tables tables;
    struct Case {
        int power, opponentGold, gained, lost;
    };
    const std::vector<Case> cases = {{200, 1000, 10, 10}, {200, 3, 10, 3}, {200, 0, 10, 0},
                                     {19, 100, 0, 0},     {0, 100, 0, 0},  {-50, 100, 0, 0}};
    for (const Case& c : cases) {
        const GoldTheft theft = ComputeGoldTheft(tables.moves[34], c.power, c.opponentGold);
        EXPECT_EQ(theft.gained, c.gained) << c.power;
        EXPECT_EQ(theft.lost, c.lost) << c.power;
    }
    EXPECT_EQ(ComputeGoldTheft(tables.moves[18], 200, 100).gained, 0);
}

TEST(AreaSpill, StrikesTheNeighboursWithinTheArea) {
    const Tables tables;
    auto lineUp = [](int count) {
        Array1<GameEntity> units(count);
        for (GameEntity& unit : units) unit.SetTroops(3000);
        return units;
    };
    Random15 random(9);

    Array1<GameEntity> three = lineUp(3);
    ApplyAreaSpill(tables.moves[36], three, 1, 1000, random);
    EXPECT_EQ(three[1].GetTroops(), 3000);  // the target's own loss is the caller's
    EXPECT_GE(three[2].GetTroops(), 2000);
    EXPECT_LE(three[2].GetTroops(), 2020);
    EXPECT_EQ(three[3].GetTroops(), 3000);

    Array1<GameEntity> one = lineUp(1);
    ApplyAreaSpill(tables.moves[36], one, 1, 1000, random);
    EXPECT_EQ(one[1].GetTroops(), 3000);

    Array1<GameEntity> five = lineUp(5);
    ApplyAreaSpill(tables.skills[30], five, 3, 4000, random);
    for (int index : {1, 2, 4, 5}) EXPECT_EQ(five[index].GetTroops(), 0) << index;
    EXPECT_EQ(five[3].GetTroops(), 3000);

    // A target index from outside the line-up strikes nobody.
    Array1<GameEntity> two = lineUp(2);
    ApplyAreaSpill(tables.moves[36], two, 7, 1000, random);
    ApplyAreaSpill(tables.moves[36], two, 0, 1000, random);
    EXPECT_EQ(two, lineUp(2));
}

}  // namespace
}  // namespace lc
