// The shape of the whole roster: every count, table and rule that its 443 rows keep, checked on
// the roster as start-up builds and derives it; the tendencies (means, medians, correlations)
// within the rounding of their stated figures.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "biography_killer.h"
#include "biography_kin.h"
#include "data/bandit_kind_table.h"
#include "data/skill_table.h"
#include "platform/array1.h"
#include "platform/text.h"
#include "roster/general_derivation.h"
#include "roster/general_table.h"
#include "roster/lord_categories.h"
#include "roster/roster_id.h"

namespace lc {
namespace {

const Array1<GameEntity>& Roster() {
    static const Array1<GameEntity> roster = [] {
        Array1<GameEntity> built;
        SetUpRoster(built);
        return built;
    }();
    return roster;
}

const GameEntity& G(int id) { return Roster()[id]; }

using Field = std::function<int(const GameEntity&)>;

const std::vector<std::pair<const char*, Field>>& WideColumns() {
    static const std::vector<std::pair<const char*, Field>> columns = {
        {"MaxHp", [](const GameEntity& g) { return g.GetMaxHp(); }},
        {"Learning", [](const GameEntity& g) { return g.GetLearning(); }},
        {"Force", [](const GameEntity& g) { return g.GetForce(); }},
        {"Strategy", [](const GameEntity& g) { return g.GetStrategy(); }},
        {"Speed", [](const GameEntity& g) { return g.GetSpeed(); }},
        {"Loyalty", [](const GameEntity& g) { return g.GetLoyalty(); }},
        {"Prestige", [](const GameEntity& g) { return g.GetPrestige(); }},
    };
    return columns;
}

int WideTotal(const GameEntity& g) {
    int total = 0;
    for (const auto& [name, field] : WideColumns()) total += field(g);
    return total;
}

bool IsLord(int id) { return G(id).GetCategory() == kCategoryLordInPlay; }
bool IsSpirit(int id) { return id >= kFirstSpiritId; }

// value -> rows, over every general.
std::map<int, int> Histogram(const Field& field) {
    std::map<int, int> counts;
    for (int id = 1; id <= kRosterSize; ++id) ++counts[field(G(id))];
    return counts;
}

std::set<int> IdsWhere(const std::function<bool(int)>& test) {
    std::set<int> ids;
    for (int id = 1; id <= kRosterSize; ++id)
        if (test(id)) ids.insert(id);
    return ids;
}

int CountWhere(const std::function<bool(int)>& test) { return static_cast<int>(IdsWhere(test).size()); }

// ---------------------------------------------------------------- factions and provinces

TEST(RosterRules, FactionByProvinceTableHoldsCellByCell) {
    const int table[10][13] = {
        {1, 6, 14, 21, 4, 8, 8, 0, 24, 11, 1, 3, 0},
        {4, 5, 3, 1, 2, 1, 2, 28, 1, 25, 1, 0, 0},
        {1, 0, 1, 0, 1, 0, 0, 0, 2, 5, 13, 48, 0},
        {16, 7, 5, 2, 19, 5, 7, 10, 1, 22, 7, 5, 0},
        {5, 2, 4, 0, 1, 0, 0, 15, 0, 0, 0, 0, 0},
        {0, 0, 1, 4, 0, 2, 0, 0, 1, 0, 1, 0, 0},
        {0, 1, 1, 1, 6, 5, 3, 1, 3, 5, 2, 1, 0},
        {1, 0, 2, 6, 3, 2, 0, 0, 1, 2, 0, 0, 0},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 6},
        {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 4},
    };
    int got[10][13] = {};
    for (int id = 1; id <= kRosterSize; ++id) {
        const int faction = G(id).GetFaction(), province = G(id).GetSeries();
        ASSERT_TRUE(faction >= 1 && faction <= 10) << id;
        ASSERT_TRUE(province >= 1 && province <= 13) << id;
        ++got[faction - 1][province - 1];
    }
    for (int f = 0; f < 10; ++f)
        for (int p = 0; p < 13; ++p) EXPECT_EQ(got[f][p], table[f][p]) << "faction " << f + 1 << " province " << p + 1;
    const int perFaction[10] = {101, 73, 71, 106, 27, 9, 29, 17, 6, 4};
    const int perProvince[13] = {28, 21, 31, 35, 36, 23, 20, 54, 33, 70, 25, 57, 10};
    for (int f = 1; f <= 10; ++f) EXPECT_EQ(CountWhere([&](int id) { return G(id).GetFaction() == f; }), perFaction[f - 1]);
    for (int p = 1; p <= 13; ++p) EXPECT_EQ(CountWhere([&](int id) { return G(id).GetSeries() == p; }), perProvince[p - 1]);
    // Lords per faction: 6, 2, 6, 19, 5, 2, 1, 3; no lord from 并州.
    const int lordsPerFaction[10] = {6, 2, 6, 19, 5, 2, 1, 3, 0, 0};
    for (int f = 1; f <= 10; ++f)
        EXPECT_EQ(CountWhere([&](int id) { return IsLord(id) && G(id).GetFaction() == f; }), lordsPerFaction[f - 1]);
    EXPECT_EQ(CountWhere([](int id) { return IsLord(id) && G(id).GetSeries() == 2; }), 0);
}

// ---------------------------------------------------------------- the fifteen rules

TEST(RosterRules, AttributeRulesHoldOnEveryRow) {
    for (int id = 1; id <= kRosterSize; ++id) {
        const GameEntity& g = G(id);
        const bool spirit = IsSpirit(id), lord = IsLord(id);
        SCOPED_TRACE(id);
        EXPECT_EQ(g.GetCommand() % 5, 0);
        EXPECT_EQ(g.GetRarity() == 10, spirit);
        EXPECT_TRUE(g.GetRarity() >= 1 && g.GetRarity() <= 10);
        EXPECT_TRUE(g.GetLevel() >= 1 && g.GetLevel() <= 10);
        EXPECT_LE(g.GetLoyalty(), 100);
        if (!spirit) {
            for (const auto& [name, field] : WideColumns()) EXPECT_LE(field(g), 100) << name;
            EXPECT_LE(g.GetCommand(), 100);
            EXPECT_LE(g.GetMoveCount(), 10);
        }
        if (g.GetLevel() == 10) { EXPECT_TRUE(lord || spirit); }
        if (lord) {
            EXPECT_TRUE(g.GetLevel() == 7 || g.GetLevel() >= 9);
            EXPECT_TRUE(g.GetCommand() >= 90 && g.GetCommand() <= 100);
            EXPECT_TRUE(g.GetMoveCount() >= 6 && g.GetMoveCount() <= 10);
            EXPECT_GE(g.GetLoyalty(), 60);
            EXPECT_GE(g.GetPrestige(), 62);
        }
        if (spirit) {
            EXPECT_GE(g.GetLevel(), 9);
            EXPECT_EQ(g.GetFame(), 5);
            for (int v : {g.GetCommand(), g.GetSpeed(), g.GetPrestige()}) EXPECT_TRUE(v >= 100 && v <= 120);
            EXPECT_GE(g.GetMaxHp(), 95);
            EXPECT_TRUE(g.GetMoveCount() >= 10 && g.GetMoveCount() <= 12);
            EXPECT_TRUE(g.GetLoyalty() >= 90 && g.GetLoyalty() <= 98);
        }
        if (!lord && !spirit) { EXPECT_TRUE(g.GetCommand() >= 30 && g.GetCommand() <= 95); }
        // Command against Level.
        const int level = g.GetLevel(), command = g.GetCommand(), moves = g.GetMoveCount();
        if (level <= 6) { EXPECT_LE(command, 80); }
        if (level >= 8) { EXPECT_GE(command, 70); }
        if (level >= 9) { EXPECT_GE(command, 80); }
        if (command >= 90) { EXPECT_TRUE(level >= 8 || (level == 7 && lord)); }
        // MoveCount against Level and Command.
        if (level <= 5) { EXPECT_TRUE(moves >= 5 && moves <= 7); }
        if (level == 6 || level == 7) { EXPECT_TRUE(moves >= 5 && moves <= 8); }
        if (level == 8) { EXPECT_TRUE(moves >= 6 && moves <= 9); }
        if (level >= 9) { EXPECT_GE(moves, 6); }
        if (moves >= 11) { EXPECT_TRUE(spirit); }
        if (moves == 5) { EXPECT_LE(command, 60); }
        if (command == 30) { EXPECT_EQ(moves, 5); }
        if (moves >= 8) { EXPECT_GE(command, 60); }
        if (moves >= 9) { EXPECT_GE(command, 85); }
        if (moves >= 10) { EXPECT_GE(command, 90); }
        // Fame and the top of every scale.
        EXPECT_TRUE(g.GetFame() >= 0 && g.GetFame() <= 5);
        if (g.GetFame() != 0) { EXPECT_GE(level, 6); }
        if (g.GetFame() == 0) {
            EXPECT_LE(g.GetMaxHp(), 98);
            EXPECT_LE(g.GetLearning(), 98);
            EXPECT_LE(g.GetForce(), 92);
            EXPECT_LE(g.GetStrategy(), 94);
            EXPECT_LE(g.GetLoyalty(), 97);
            EXPECT_LE(g.GetPrestige(), 91);
            EXPECT_LE(moves, 9);
        }
        const int total = WideTotal(g);
        if (spirit) { EXPECT_TRUE(total >= 664 && total <= 763) << total; }
        else { EXPECT_TRUE(total >= 345 && total <= 643) << total; }
    }
    EXPECT_EQ(IdsWhere([](int id) { return G(id).GetFame() == 5; }),
              (std::set<int>{14, 101, 186, 218, 238, 341, 367, 380, 391, 434, 435, 436, 437, 438, 439, 440, 441, 442, 443}));
    EXPECT_EQ(CountWhere([](int id) { return G(id).GetFame() != 0; }), 60);
}

// ---------------------------------------------------------------- distributions

TEST(RosterRules, NarrowColumnsHaveTheirExactDistributions) {
    struct Case { const char* name; Field field; std::map<int, int> want; };
    const Case cases[] = {
        {"Rarity", [](const GameEntity& g) { return g.GetRarity(); },
         {{1, 69}, {2, 85}, {3, 86}, {4, 64}, {5, 50}, {6, 41}, {7, 19}, {8, 11}, {9, 8}, {10, 10}}},
        {"Level", [](const GameEntity& g) { return g.GetLevel(); },
         {{1, 5}, {2, 12}, {3, 26}, {4, 74}, {5, 97}, {6, 76}, {7, 45}, {8, 35}, {9, 61}, {10, 12}}},
        {"Command", [](const GameEntity& g) { return g.GetCommand(); },
         {{30, 7}, {35, 10}, {40, 14}, {45, 18}, {50, 50}, {55, 56}, {60, 83}, {65, 30}, {70, 55}, {75, 17},
          {80, 16}, {85, 16}, {90, 31}, {95, 21}, {100, 10}, {105, 1}, {110, 4}, {115, 2}, {120, 2}}},
        {"MoveCount", [](const GameEntity& g) { return g.GetMoveCount(); },
         {{5, 128}, {6, 147}, {7, 86}, {8, 48}, {9, 18}, {10, 9}, {11, 3}, {12, 4}}},
        {"Fame", [](const GameEntity& g) { return g.GetFame(); },
         {{0, 383}, {1, 19}, {2, 7}, {3, 8}, {4, 7}, {5, 19}}},
    };
    for (const auto& c : cases) EXPECT_EQ(Histogram(c.field), c.want) << c.name;
}

TEST(RosterRules, WideColumnsFillTheirBandsOfTen) {
    // Rows per band 10-19, 20-29, ..., 110-119, 120.
    const std::map<std::string, std::vector<int>> bands = {
        {"MaxHp", {0, 0, 0, 8, 42, 126, 137, 75, 44, 7, 3, 1}},
        {"Learning", {0, 19, 26, 75, 57, 66, 56, 94, 44, 2, 3, 1}},
        {"Force", {0, 6, 16, 46, 48, 119, 93, 82, 27, 1, 4, 1}},
        {"Strategy", {0, 9, 49, 72, 70, 63, 93, 53, 26, 3, 4, 1}},
        {"Speed", {0, 0, 0, 10, 71, 131, 148, 51, 20, 5, 4, 3}},
        {"Loyalty", {0, 1, 7, 15, 18, 39, 157, 126, 75, 5, 0, 0}},
        {"Prestige", {1, 0, 3, 42, 71, 130, 103, 66, 16, 7, 2, 2}},
    };
    for (const auto& [name, field] : WideColumns()) {
        std::vector<int> got(12, 0);
        for (int id = 1; id <= kRosterSize; ++id) {
            const int v = field(G(id));
            ASSERT_TRUE(v >= 10 && v <= 120) << name << " " << id;
            ++got[std::min((v - 10) / 10, 11)];
        }
        EXPECT_EQ(got, bands.at(name)) << name;
    }
}

TEST(RosterRules, JointTablesByLevelAndRarity) {
    // Command and MoveCount by Level.
    const std::map<int, std::map<int, int>> commandByLevel = {
        {1, {{30, 4}, {50, 1}}},
        {2, {{30, 2}, {35, 3}, {40, 4}, {45, 1}, {50, 1}, {60, 1}}},
        {3, {{30, 1}, {35, 6}, {40, 3}, {45, 3}, {50, 3}, {55, 7}, {60, 3}}},
        {4, {{35, 1}, {40, 6}, {45, 8}, {50, 24}, {55, 20}, {60, 12}, {65, 1}, {70, 2}}},
        {5, {{40, 1}, {45, 4}, {50, 13}, {55, 24}, {60, 38}, {65, 9}, {70, 7}, {75, 1}}},
        {6, {{45, 2}, {50, 7}, {55, 5}, {60, 23}, {65, 18}, {70, 18}, {75, 2}, {80, 1}}},
        {7, {{50, 1}, {60, 6}, {65, 2}, {70, 24}, {75, 10}, {90, 2}}},
        {8, {{70, 4}, {75, 4}, {80, 14}, {85, 12}, {90, 1}}},
        {9, {{80, 1}, {85, 4}, {90, 28}, {95, 18}, {100, 3}, {105, 1}, {110, 4}, {115, 2}}},
        {10, {{95, 3}, {100, 7}, {120, 2}}},
    };
    const std::map<int, std::map<int, int>> movesByLevel = {
        {1, {{5, 4}, {7, 1}}},
        {2, {{5, 7}, {6, 4}, {7, 1}}},
        {3, {{5, 18}, {6, 6}, {7, 2}}},
        {4, {{5, 53}, {6, 18}, {7, 3}}},
        {5, {{5, 32}, {6, 55}, {7, 10}}},
        {6, {{5, 12}, {6, 39}, {7, 21}, {8, 4}}},
        {7, {{5, 2}, {6, 14}, {7, 22}, {8, 7}}},
        {8, {{6, 1}, {7, 10}, {8, 22}, {9, 2}}},
        {9, {{6, 9}, {7, 15}, {8, 11}, {9, 14}, {10, 7}, {11, 1}, {12, 4}}},
        {10, {{6, 1}, {7, 1}, {8, 4}, {9, 2}, {10, 2}, {11, 2}}},
    };
    std::map<int, std::map<int, int>> commands, moves;
    for (int id = 1; id <= kRosterSize; ++id) {
        ++commands[G(id).GetLevel()][G(id).GetCommand()];
        ++moves[G(id).GetLevel()][G(id).GetMoveCount()];
    }
    EXPECT_EQ(commands, commandByLevel);
    EXPECT_EQ(moves, movesByLevel);

    // Other generals at Levels 7 and 9.
    std::map<int, int> command7, moves7, command9, moves9;
    for (int id = 1; id < kFirstSpiritId; ++id) {
        if (IsLord(id)) continue;
        if (G(id).GetLevel() == 7) ++command7[G(id).GetCommand()], ++moves7[G(id).GetMoveCount()];
        if (G(id).GetLevel() == 9) ++command9[G(id).GetCommand()], ++moves9[G(id).GetMoveCount()];
    }
    EXPECT_EQ(command7, (std::map<int, int>{{50, 1}, {60, 6}, {65, 2}, {70, 24}, {75, 10}}));
    EXPECT_EQ(moves7, (std::map<int, int>{{5, 2}, {6, 13}, {7, 21}, {8, 7}}));
    EXPECT_EQ(command9, (std::map<int, int>{{80, 1}, {85, 4}, {90, 13}, {95, 3}}));
    EXPECT_EQ(moves9, (std::map<int, int>{{7, 3}, {8, 6}, {9, 8}, {10, 4}}));

    const int movesByRarity[10][8] = {
        {10, 25, 20, 6, 7, 1, 0, 0}, {31, 26, 17, 7, 3, 1, 0, 0}, {27, 32, 15, 9, 1, 2, 0, 0},
        {19, 24, 12, 8, 1, 0, 0, 0}, {22, 18, 6, 2, 1, 1, 0, 0},  {11, 14, 7, 6, 2, 1, 0, 0},
        {7, 5, 4, 2, 1, 0, 0, 0},    {1, 2, 3, 5, 0, 0, 0, 0},    {0, 1, 2, 3, 2, 0, 0, 0},
        {0, 0, 0, 0, 0, 3, 3, 4},
    };
    const int rarityByLevel[10][10] = {
        {2, 0, 1, 1, 0, 1, 0, 0, 0, 0},     {3, 2, 4, 2, 1, 0, 0, 0, 0, 0},    {4, 8, 6, 1, 1, 5, 1, 0, 0, 0},
        {5, 20, 17, 8, 14, 6, 3, 1, 0, 0},  {11, 17, 18, 25, 12, 10, 4, 0, 0, 0}, {9, 11, 17, 9, 14, 7, 5, 3, 1, 0},
        {10, 11, 8, 7, 2, 2, 1, 3, 1, 0},   {4, 8, 6, 8, 0, 5, 2, 1, 1, 0},    {17, 8, 7, 2, 6, 4, 3, 2, 4, 8},
        {4, 0, 2, 1, 0, 1, 0, 1, 1, 2},
    };
    const int fameByLevel[10][6] = {
        {5, 0, 0, 0, 0, 0},   {12, 0, 0, 0, 0, 0}, {26, 0, 0, 0, 0, 0}, {74, 0, 0, 0, 0, 0}, {97, 0, 0, 0, 0, 0},
        {73, 3, 0, 0, 0, 0},  {39, 4, 0, 1, 1, 0}, {14, 9, 5, 3, 2, 2}, {37, 2, 2, 2, 4, 14}, {6, 1, 0, 2, 0, 3},
    };
    int gotMoves[10][8] = {}, gotRarity[10][10] = {}, gotFame[10][6] = {};
    for (int id = 1; id <= kRosterSize; ++id) {
        const GameEntity& g = G(id);
        ++gotMoves[g.GetRarity() - 1][g.GetMoveCount() - 5];
        ++gotRarity[g.GetLevel() - 1][g.GetRarity() - 1];
        ++gotFame[g.GetLevel() - 1][g.GetFame()];
    }
    for (int r = 0; r < 10; ++r)
        for (int m = 0; m < 8; ++m) EXPECT_EQ(gotMoves[r][m], movesByRarity[r][m]) << "rarity " << r + 1 << " moves " << m + 5;
    for (int l = 0; l < 10; ++l)
        for (int r = 0; r < 10; ++r) EXPECT_EQ(gotRarity[l][r], rarityByLevel[l][r]) << "level " << l + 1 << " rarity " << r + 1;
    for (int l = 0; l < 10; ++l)
        for (int f = 0; f < 6; ++f) EXPECT_EQ(gotFame[l][f], fameByLevel[l][f]) << "level " << l + 1 << " fame " << f;
}

// ---------------------------------------------------------------- extremes and edge rows

TEST(RosterRules, ExtremesBelongToTheirHolders) {
    struct Case { const char* name; Field field; int low; std::set<int> lowIds; int highOutside; std::set<int> highOutsideIds; };
    auto f = [](int (GameEntity::*get)() const) { return Field([get](const GameEntity& g) { return (g.*get)(); }); };
    const Case cases[] = {
        {"MaxHp", f(&GameEntity::GetMaxHp), 40, {15, 175}, 100, {60, 186, 341}},
        {"Learning", f(&GameEntity::GetLearning), 24, {279, 425}, 100, {391}},
        {"Force", f(&GameEntity::GetForce), 25, {96, 181}, 100, {186}},
        {"Strategy", f(&GameEntity::GetStrategy), 25, {169, 255}, 100, {391}},
        {"Speed", f(&GameEntity::GetSpeed), 45, {170, 284, 307, 334}, 100, {186, 396}},
        {"Loyalty", f(&GameEntity::GetLoyalty), 22, {186}, 100, {14, 21, 101, 167, 251}},
        {"Prestige", f(&GameEntity::GetPrestige), 10, {165}, 100, {167}},
        {"Command", f(&GameEntity::GetCommand), 30, {15, 52, 95, 165, 181, 204, 396}, 100, {14, 21, 23, 167, 169, 203, 237, 251, 253}},
        {"Level", f(&GameEntity::GetLevel), 1, {15, 61, 165, 204, 396}, 10, {14, 21, 23, 54, 167, 175, 237, 251, 253, 344}},
        {"Rarity", f(&GameEntity::GetRarity), 1, {}, 9, {19, 71, 184, 237, 244, 314, 392, 394}},
        {"MoveCount", f(&GameEntity::GetMoveCount), 5, {}, 10, {135, 167, 238, 251, 380, 391}},
    };
    for (const auto& c : cases) {
        int low = 1000, high = -1;
        std::set<int> lowIds, highIds;
        for (int id = 1; id <= kRosterSize; ++id) {
            const int v = c.field(G(id));
            if (v < low) low = v, lowIds.clear();
            if (v == low) lowIds.insert(id);
            if (IsSpirit(id)) continue;
            if (v > high) high = v, highIds.clear();
            if (v == high) highIds.insert(id);
        }
        EXPECT_EQ(low, c.low) << c.name;
        if (!c.lowIds.empty()) { EXPECT_EQ(lowIds, c.lowIds) << c.name; }
        EXPECT_EQ(high, c.highOutside) << c.name;
        EXPECT_EQ(highIds, c.highOutsideIds) << c.name;
    }
    EXPECT_EQ(CountWhere([](int id) { return G(id).GetRarity() == 1; }), 69);
    EXPECT_EQ(CountWhere([](int id) { return G(id).GetMoveCount() == 5; }), 128);
}

TEST(RosterRules, EdgeRowsAndTotalsOutsideTheSpirits) {
    struct Row { int id, rarity, level, maxHp, learning, force, strategy, speed, loyalty, prestige, command, moveCount, fame; };
    const Row rows[] = {
        {15, 4, 1, 40, 90, 38, 75, 67, 85, 79, 30, 5, 0},   {61, 1, 1, 45, 70, 34, 88, 75, 75, 67, 50, 7, 0},
        {165, 3, 1, 75, 40, 55, 50, 75, 60, 10, 30, 5, 0},  {396, 1, 1, 60, 90, 40, 80, 100, 70, 50, 30, 5, 0},
        {96, 3, 4, 69, 80, 25, 65, 66, 81, 68, 35, 5, 0},   {279, 6, 5, 91, 24, 75, 32, 65, 88, 47, 70, 6, 0},
        {60, 2, 7, 100, 26, 96, 29, 89, 98, 75, 70, 8, 4},  {186, 1, 9, 100, 25, 100, 32, 100, 22, 40, 90, 9, 5},
        {391, 3, 9, 69, 100, 42, 100, 84, 99, 99, 95, 10, 5},
    };
    for (const Row& r : rows) {
        const GameEntity& g = G(r.id);
        EXPECT_EQ((std::vector<int>{g.GetRarity(), g.GetLevel(), g.GetMaxHp(), g.GetLearning(), g.GetForce(), g.GetStrategy(),
                                    g.GetSpeed(), g.GetLoyalty(), g.GetPrestige(), g.GetCommand(), g.GetMoveCount(), g.GetFame()}),
                  (std::vector<int>{r.rarity, r.level, r.maxHp, r.learning, r.force, r.strategy, r.speed, r.loyalty, r.prestige,
                                    r.command, r.moveCount, r.fame}))
            << r.id;
    }
    EXPECT_EQ(std::make_pair(G(1).GetMaxHp(), G(1).GetLearning()), std::make_pair(85, 25));
    EXPECT_EQ(std::make_pair(G(4).GetMaxHp(), G(4).GetLearning()), std::make_pair(61, 81));
    EXPECT_EQ(std::make_pair(G(132).GetForce(), G(132).GetStrategy()), std::make_pair(68, 65));

    // Totals of the seven wide columns and Force + Strategy outside the spirits.
    int lowTotal = 1000, highTotal = 0, lowSum = 1000, highSum = 0;
    std::set<int> lowTotalIds, highTotalIds, lowSumIds, highSumIds;
    for (int id = 1; id < kFirstSpiritId; ++id) {
        const int total = WideTotal(G(id)), sum = G(id).GetForce() + G(id).GetStrategy();
        if (total < lowTotal) lowTotal = total, lowTotalIds.clear();
        if (total == lowTotal) lowTotalIds.insert(id);
        if (total > highTotal) highTotal = total, highTotalIds.clear();
        if (total == highTotal) highTotalIds.insert(id);
        if (sum < lowSum) lowSum = sum, lowSumIds.clear();
        if (sum == lowSum) lowSumIds.insert(id);
        if (sum > highSum) highSum = sum, highSumIds.clear();
        if (sum == highSum) highSumIds.insert(id);
    }
    EXPECT_EQ(lowTotal, 345);
    EXPECT_EQ(lowTotalIds, std::set<int>{95});
    EXPECT_EQ(highTotal, 643);
    EXPECT_EQ(highTotalIds, std::set<int>{101});
    EXPECT_EQ(lowSum, 65);
    EXPECT_EQ(lowSumIds, std::set<int>{169});
    EXPECT_EQ(highSum, 187);
    EXPECT_EQ(highSumIds, std::set<int>{189});

    EXPECT_EQ(CountWhere([](int id) { return G(id).GetForce() > G(id).GetStrategy(); }), 272);
    EXPECT_EQ(CountWhere([](int id) { return G(id).GetForce() < G(id).GetStrategy(); }), 170);
    EXPECT_EQ(IdsWhere([](int id) { return G(id).GetForce() == G(id).GetStrategy(); }), std::set<int>{394});

    // Values above 100 belong to the spirits, row by row.
    EXPECT_EQ(IdsWhere([](int id) { return G(id).GetMaxHp() > 100; }), (std::set<int>{434, 435, 437, 438, 439, 440, 442}));
    EXPECT_EQ(IdsWhere([](int id) { return G(id).GetLearning() > 100; }), (std::set<int>{436, 437, 438, 441}));
    EXPECT_EQ(IdsWhere([](int id) { return G(id).GetForce() > 100; }), (std::set<int>{434, 435, 438, 439, 440}));
    EXPECT_EQ(IdsWhere([](int id) { return G(id).GetStrategy() > 100; }), (std::set<int>{435, 436, 437, 438, 441, 443}));
}

// Values a reader who knows the histories would trip over: a famed swordsman's Force, the
// Loyalty of men who changed sides, and the home of men whose families are known.
TEST(RosterRules, KnownLivesKeepPlausibleValues) {
    // 华雄 cut down 俞涉 and 祖茂 before the pass: a Force of 86, high in the band of generals
    // without fame. It is 86 and not more because the shape of the whole holds it there: at 87
    // Force would have as many values ending in 1, 3, 7 or 9 as Speed, and one of the 27
    // pairs of Force and Strategy shared across weapon classes would go.
    EXPECT_EQ(G(122).GetForce(), 86);
    EXPECT_LE(G(191).GetLoyalty(), 80);  // 马超 served 马腾, 张鲁 and then 刘备
    EXPECT_LE(G(214).GetLoyalty(), 70);  // 潘濬 left 刘备 for 孙权
    for (int id : {337, 362, 365}) EXPECT_EQ(G(id).GetSeries(), 8) << id;  // sons of 张飞 and 赵云 grew up in Shu
    EXPECT_EQ(G(409).GetSeries(), 9);    // 曹嵩 of 沛国谯
    // No defector holds one of the highest Loyalties.
    for (int id : {191, 214, 202, 208, 83, 229, 230})
        EXPECT_LT(G(id).GetLoyalty(), 90) << id;
}

// ---------------------------------------------------------------- nemeses and companions

// The women: voices 13 to 18, and the spirits 吕雉 and 虞姬.
bool IsWoman(int id) { return (G(id).GetKindCode() >= 13 && G(id).GetKindCode() <= 18) || id == 442 || id == 443; }

int ChainLength(int id, int (GameEntity::*link)() const) {
    int length = 0;
    std::set<int> seen{id};
    for (int next = (G(id).*link)(); next != 0; next = (G(next).*link)()) {
        ++length;
        if (!seen.insert(next).second) return -1;  // a loop
    }
    return length;
}

// How the rows of one kind of link spread over their targets.
struct LinkTally {
    std::map<int, int> rowsPerTarget;    // target -> rows that name him
    std::map<int, int> targetsPerCount;  // rows per target -> targets
    int rows = 0;
    std::set<int> lordTargets;
    int rowsOnLords = 0;
};

LinkTally Tally(int (GameEntity::*link)() const) {
    LinkTally tally;
    for (int id = 1; id <= kRosterSize; ++id) {
        const int target = (G(id).*link)();
        if (target == 0) continue;
        ++tally.rowsPerTarget[target];
        ++tally.rows;
        if (IsLord(target)) tally.lordTargets.insert(target), ++tally.rowsOnLords;
    }
    for (const auto& [target, count] : tally.rowsPerTarget) ++tally.targetsPerCount[count];
    return tally;
}

TEST(RosterRules, NemesesFollowTheirCountsAndFormNoLoop) {
    int longest = 0;
    for (int id = 1; id <= kRosterSize; ++id) {
        const int nemesis = G(id).GetNemesis();
        if (nemesis == 0) continue;
        SCOPED_TRACE(id);
        EXPECT_TRUE(nemesis >= 14 && nemesis <= 401);
        EXPECT_NE(nemesis, id);
        EXPECT_FALSE(IsSpirit(id) || IsSpirit(nemesis));
        EXPECT_NE(G(id).GetCompanion(), nemesis);
        EXPECT_NE(G(nemesis).GetNemesis(), id);
        EXPECT_NE(G(nemesis).GetCompanion(), id);
        const int length = ChainLength(id, &GameEntity::GetNemesis);
        EXPECT_GT(length, 0) << "nemesis loop";
        longest = std::max(longest, length);
    }
    EXPECT_EQ(longest, 4);
    EXPECT_EQ(ChainLength(89, &GameEntity::GetNemesis), 4);   // 耿武 → 颜良 → 关羽 → 马忠 → 糜芳
    EXPECT_EQ(ChainLength(218, &GameEntity::GetNemesis), 4);  // 庞统 → 张任 → 张飞 → 范疆 → 张苞
    LinkTally tally = Tally(&GameEntity::GetNemesis);
    EXPECT_EQ(tally.rows, 175);
    EXPECT_EQ(CountWhere([](int id) { return id <= 399 && G(id).GetNemesis() != 0; }), 173);
    EXPECT_EQ(tally.rowsPerTarget.size(), 65u);
    EXPECT_EQ(tally.targetsPerCount, (std::map<int, int>{{1, 32}, {2, 10}, {3, 7}, {4, 4}, {5, 4}, {6, 4}, {8, 1}, {9, 1}, {11, 1}, {14, 1}}));
    // Every target named with its count; the 32 targets of one row each make up the rest.
    const std::map<int, int> named = {
        {367, 14}, {101, 11}, {14, 9}, {341, 8}, {84, 6}, {165, 6}, {191, 6}, {337, 6}, {100, 5}, {242, 5}, {298, 5}, {391, 5},
        {216, 4}, {238, 4}, {267, 4}, {303, 4}, {70, 3}, {128, 3}, {186, 3}, {289, 3}, {313, 3}, {347, 3}, {357, 3},
        {18, 2}, {73, 2}, {90, 2}, {122, 2}, {154, 2}, {192, 2}, {247, 2}, {282, 2}, {378, 2}, {387, 2},
    };
    for (const auto& [target, count] : named) EXPECT_EQ(tally.rowsPerTarget[target], count) << target;
    for (const auto& [target, count] : tally.rowsPerTarget)
        if (!named.count(target)) { EXPECT_EQ(count, 1) << target; }
    EXPECT_EQ(std::prev(tally.rowsPerTarget.end())->first, 401);
    EXPECT_EQ(tally.rowsPerTarget.begin()->first, 14);

    // Rows the design names, and where the links sit. The killers as the histories and the novel
    // tell them: 文丑 killed 关纯, 韩当 焦触, 司马懿 took 孟达, 诸葛亮 saw through 郑文 and beheaded
    // him, 司马昭 had 黄皓 sliced, 魏延 lured 兀突骨 into the burning valley, 庞德 cut down 陈武,
    // 许褚 尹楷, 丁奉's arrow killed 张辽, 曹操 put 蔡瑁 and 张允 to death and drove 荀彧 to poison,
    // 甘宁 killed 马延 at 赤壁 and 朱光 at 皖城, 徐晃 took 陈宫, and 乐进's arrow killed 郭图.
    const std::map<int, int> links = {{216, 375}, {60, 357}, {218, 352}, {341, 77}, {199, 208}, {262, 154}, {64, 14},
                                      {242, 324}, {329, 90}, {333, 90}, {112, 341}, {83, 167}, {279, 391}, {151, 401},
                                      {101, 199}, {7, 165}, {52, 165}, {61, 165}, {252, 165}, {293, 165}, {395, 165},
                                      {97, 268}, {202, 238}, {140, 108}, {369, 391}, {126, 239}, {77, 337}, {340, 337},
                                      {172, 298}, {193, 298}, {278, 267}, {40, 216}, {322, 303}, {347, 62}, {6, 14},
                                      {360, 14}, {309, 14}, {198, 84}, {382, 84}, {37, 298}, {106, 150}};
    for (const auto& [id, nemesis] : links) EXPECT_EQ(G(id).GetNemesis(), nemesis) << id;
    // Rows without a bane: lives that name the man they fell to, and men who fell to no man's hand
    // (乐进 and 王平 died in their beds; 甘宁's arrow only wounded 乐进, 徐晃 only suspected 王平).
    for (int id : {186, 247, 256, 208, 425, 406, 407, 428, 249, 307, 364, 411, 417, 116, 240, 310, 130, 69, 373, 150, 260})
        EXPECT_EQ(G(id).GetNemesis(), 0) << id;
    EXPECT_EQ(IdsWhere([](int id) { return id >= 400 && id <= 433 && G(id).GetNemesis() != 0; }), (std::set<int>{415, 424}));
    EXPECT_EQ(IdsWhere([](int id) { return IsLord(id) && G(id).GetNemesis() != 0; }), (std::set<int>{63, 145, 228, 242, 262}));
    EXPECT_EQ(tally.lordTargets.size(), 12u);
    EXPECT_EQ(tally.rowsOnLords, 30);
    // Only women fall to 刘安, and every woman of rows 1 to 399 does.
    EXPECT_EQ(IdsWhere([](int id) { return G(id).GetNemesis() == 165; }), (std::set<int>{7, 52, 61, 252, 293, 395}));
}

TEST(RosterRules, CompanionsFollowTheirCountsAndPairs) {
    std::set<std::pair<int, int>> mutual;
    int longest = 0;
    for (int id = 1; id <= kRosterSize; ++id) {
        const int companion = G(id).GetCompanion();
        if (companion == 0) continue;
        SCOPED_TRACE(id);
        EXPECT_TRUE(companion >= 14 && companion <= 428);
        EXPECT_NE(companion, id);
        EXPECT_FALSE(IsSpirit(id) || IsSpirit(companion));
        if (G(companion).GetCompanion() == id) mutual.insert({std::min(id, companion), std::max(id, companion)});
        else longest = std::max(longest, ChainLength(id, &GameEntity::GetCompanion));
    }
    EXPECT_EQ(mutual, (std::set<std::pair<int, int>>{{229, 230}, {293, 380}}));
    EXPECT_EQ(longest, 4);
    EXPECT_EQ(ChainLength(392, &GameEntity::GetCompanion), 4);  // 诸葛尚 → 诸葛瞻 → 诸葛亮 → 黄月英 → 黄承彦
    LinkTally tally = Tally(&GameEntity::GetCompanion);
    EXPECT_EQ(tally.rows, 85);
    EXPECT_EQ(tally.rowsPerTarget.size(), 49u);
    EXPECT_EQ(tally.targetsPerCount, (std::map<int, int>{{1, 30}, {2, 11}, {3, 4}, {4, 1}, {5, 2}, {7, 1}}));
    const std::map<int, int> named = {{14, 7}, {101, 5}, {167, 5}, {247, 4}, {196, 3}, {251, 3}, {330, 3}, {380, 3},
                                      {61, 2}, {168, 2}, {203, 2}, {238, 2}, {239, 2}, {245, 2}, {289, 2}, {344, 2},
                                      {367, 2}, {372, 2}, {391, 2}};
    for (const auto& [target, count] : named) EXPECT_EQ(tally.rowsPerTarget[target], count) << target;
    EXPECT_EQ(std::prev(tally.rowsPerTarget.end())->first, 428);

    const std::map<int, int> links = {{17, 23}, {98, 101}, {26, 14}, {36, 408}, {180, 176}, {21, 14}, {29, 14}, {31, 14},
                                      {23, 21}, {191, 196}, {407, 412}, {252, 428}, {52, 242}, {293, 380}, {395, 203},
                                      {428, 247}, {380, 293}, {391, 407}, {186, 61}, {70, 61}, {206, 203}, {312, 310},
                                      {354, 348}, {371, 372}, {376, 378}, {389, 391}, {195, 194}, {338, 344}, {346, 344},
                                      {11, 14}, {192, 196}, {308, 309}, {249, 248}, {213, 70}, {375, 101}, {61, 262},
                                      {101, 167}, {341, 167}, {244, 245}, {164, 415}};
    for (const auto& [id, companion] : links) EXPECT_EQ(G(id).GetCompanion(), companion) << id;
    for (int id : {91, 319, 171, 295, 156, 288}) EXPECT_EQ(G(id).GetCompanion(), 0) << id;
    EXPECT_EQ(IdsWhere([](int id) { return id >= 400 && id <= 433 && G(id).GetCompanion() != 0; }),
              (std::set<int>{406, 407, 416, 421, 423, 428, 431, 432}));
    EXPECT_EQ(IdsWhere([](int id) { return IsLord(id) && G(id).GetCompanion() != 0; }),
              (std::set<int>{17, 21, 23, 70, 169, 180, 237, 239, 242, 244, 250, 251, 253}));
    EXPECT_EQ(tally.lordTargets.size(), 17u);
    EXPECT_EQ(tally.rowsOnLords, 40);
    // Companions across factions: exactly these seven.
    EXPECT_EQ(IdsWhere([](int id) { return G(id).GetCompanion() != 0 && G(G(id).GetCompanion()).GetFaction() != G(id).GetFaction(); }),
              (std::set<int>{36, 70, 186, 191, 192, 280, 389}));
    EXPECT_EQ(tally.rowsPerTarget.begin()->first, 14);
    EXPECT_EQ(CountWhere([](int id) { return id <= 399 && G(id).GetCompanion() != 0; }), 77);
    // Rows by the links they carry: both, a bane only, a companion only, neither.
    const auto carries = [](int id) { return std::make_pair(G(id).GetNemesis() != 0, G(id).GetCompanion() != 0); };
    std::map<std::pair<bool, bool>, int> byLinks;
    for (int id = 1; id <= kRosterSize; ++id) ++byLinks[carries(id)];
    EXPECT_EQ(byLinks, (std::map<std::pair<bool, bool>, int>{{{true, true}, 24}, {{true, false}, 151}, {{false, true}, 61},
                                                             {{false, false}, 207}}));
    // The rows that carry both links.
    EXPECT_EQ(IdsWhere([](int id) { return G(id).GetNemesis() != 0 && G(id).GetCompanion() != 0; }),
              (std::set<int>{11, 12, 24, 52, 61, 101, 142, 149, 195, 213, 242, 252, 293, 305, 312, 329, 332, 333, 341, 354, 371,
                             376, 390, 395}));
}

// A copy of a general carries both links; the bandit and beast kinds, which share the record,
// carry neither.
TEST(RosterRules, LinksTravelWithACopyAndNeverReachTheKinds) {
    for (int id : {101, 293, 380}) {
        const GameEntity copy = G(id).Clone();
        EXPECT_EQ(copy.GetNemesis(), G(id).GetNemesis()) << id;
        EXPECT_EQ(copy.GetCompanion(), G(id).GetCompanion()) << id;
    }
    Array1<GameEntity> kinds(kBanditKindCount);
    BuildBanditKindTable(kinds);
    for (int kind = 1; kind <= kBanditKindCount; ++kind) {
        EXPECT_EQ(kinds[kind].GetNemesis(), 0) << kind;
        EXPECT_EQ(kinds[kind].GetCompanion(), 0) << kind;
    }
}

// What each companion is to his general, as the biographies tell it: in the general's own words
// ("曹操长子", "孟获妻"), in the companion's ("陈登父", "周瑜妻", "马谡兄"), or in neither.
TEST(RosterRules, EachCompanionIsAnElderKinsmanSpouseOrLord) {
    enum Told { Own, Companions, Nowhere };
    std::map<std::pair<Kin, Told>, std::set<int>> told;
    for (int id = 1; id <= kRosterSize; ++id) {
        const int companion = G(id).GetCompanion();
        if (companion == 0) continue;
        const std::string& own = G(id).GetDescription();
        const std::string& theirs = G(companion).GetDescription();
        SCOPED_TRACE(testing::Message() << id << " " << GbkToUtf8(own));
        // No companion is a son, a daughter or a nephew of his general.
        for (Kin kin : {Kin::Father, Kin::AdoptiveFather, Kin::Uncle}) {
            EXPECT_NE(KinOfNamed(theirs, G(id).GetName()), kin) << KinName(kin);
            EXPECT_NE(KinToNamed(own, G(companion).GetName()), kin) << KinName(kin);
        }
        if (const Kin kin = KinOfNamed(own, G(companion).GetName()); kin != Kin::None)
            told[{kin, Own}].insert(id);
        else if (const Kin other = KinToNamed(theirs, G(id).GetName()); other != Kin::None)
            told[{other, Companions}].insert(id);
        else
            told[{Kin::None, Nowhere}].insert(id);
    }
    // What each companion is, the rows that no biography tells by the design's word.
    const std::map<int, Kin> untold = {{21, Kin::Father}, {23, Kin::Father}, {26, Kin::Father}, {29, Kin::Father},
                                       {31, Kin::Father}, {191, Kin::Father}, {407, Kin::Father}, {70, Kin::Wife},
                                       {338, Kin::Brother}, {346, Kin::Brother}, {101, Kin::Lord}, {341, Kin::Lord},
                                       {244, Kin::Clansman}};
    std::map<Kin, int> byKin;
    for (const auto& [kinAndTold, ids] : told)
        for (int id : ids) ++byKin[kinAndTold.second == Nowhere ? untold.at(id) : kinAndTold.first];
    EXPECT_EQ(byKin[Kin::Father] + byKin[Kin::AdoptiveFather], 55);
    EXPECT_EQ(byKin[Kin::Mother], 1);
    EXPECT_EQ(byKin[Kin::Husband], 4);
    EXPECT_EQ(byKin[Kin::Wife], 4);
    EXPECT_EQ(byKin[Kin::ElderBrother] + byKin[Kin::Brother], 11);
    EXPECT_EQ(byKin[Kin::Uncle], 3);
    EXPECT_EQ(byKin[Kin::GreatGrandfather], 1);
    EXPECT_EQ(byKin[Kin::FatherInLaw], 1);
    EXPECT_EQ(byKin[Kin::Lord], 4);
    EXPECT_EQ(byKin[Kin::Clansman], 1);

    EXPECT_EQ((told[{Kin::Father, Own}].size()), 44u);
    told.erase({Kin::Father, Own});
    EXPECT_EQ(told, (std::map<std::pair<Kin, Told>, std::set<int>>{
                        {{Kin::AdoptiveFather, Own}, {17, 98}},
                        {{Kin::Father, Companions}, {36, 180}},
                        {{Kin::Mother, Own}, {252}},
                        {{Kin::Husband, Own}, {52, 293, 395, 428}},
                        {{Kin::Wife, Companions}, {186, 380, 391}},
                        {{Kin::ElderBrother, Own}, {206, 312, 354, 371, 376, 389}},
                        {{Kin::ElderBrother, Companions}, {195}},
                        {{Kin::Brother, Own}, {229, 230}},
                        {{Kin::Uncle, Own}, {11, 192, 308}},
                        {{Kin::GreatGrandfather, Own}, {249}},
                        {{Kin::FatherInLaw, Own}, {213}},
                        {{Kin::Lord, Own}, {61, 375}},
                        {{Kin::None, Nowhere}, {21, 23, 26, 29, 31, 191, 407, 70, 338, 346, 101, 341, 244}},
                    }));
    EXPECT_EQ(G(26).GetDescription(), "卞氏四子，曹操死不奔丧，惧罪自尽。");
    EXPECT_EQ(G(407).GetCompanion(), 412);
    EXPECT_TRUE(GbkContains(G(412).GetDescription(), "诸葛亮岳父"));
    EXPECT_TRUE(GbkContains(G(245).GetDescription(), "亦系吴王宗族"));
}

// The companion is set where the data sets it: these rows name in their own biography a general
// of the roster who is their father, adoptive father, elder brother or elder clansman, uncle,
// father-in-law or brother-in-law, and carry no companion. An elder sister ("吴国太之弟") is none
// of these, nor is a grandfather ("何进孙") or a younger brother ("诸葛亮之兄").
TEST(RosterRules, KinsmenNamedWithoutACompanion) {
    const std::set<Kin> kinds = {Kin::Father,      Kin::AdoptiveFather, Kin::ElderBrother, Kin::ElderClansman,
                                 Kin::Uncle,       Kin::FatherInLaw,    Kin::BrotherInLaw};
    std::map<Kin, std::set<int>> named;
    std::set<int> rows;
    for (int id = 1; id <= kRosterSize; ++id) {
        if (G(id).GetCompanion() != 0) continue;
        const std::string bio = G(id).GetDescription();
        for (int other = 1; other <= kRosterSize; ++other) {
            if (other == id) continue;
            const Kin kin = KinOfNamed(bio, G(other).GetName());
            if (!kinds.count(kin) || (kin == Kin::ElderBrother && IsWoman(other))) continue;
            named[kin].insert(id);
            rows.insert(id);
        }
    }
    EXPECT_EQ(named, (std::map<Kin, std::set<int>>{
                         {Kin::Father, {91, 319}},                          // 公孙渊, 杨修
                         {Kin::AdoptiveFather, {171}},                      // 刘封
                         {Kin::ElderBrother, {16, 148, 248, 295, 331, 339}},  // 曹纯, 蒯越, 孙静, 辛毗, 袁术, 张超
                         {Kin::ElderClansman, {5, 10, 18, 22, 243, 272}},     // 蔡和, 蔡中, 曹洪, 曹仁, 孙綝, 吴班
                         {Kin::Uncle, {27, 85, 287}},                         // 曹休, 高干, 夏侯尚
                         {Kin::FatherInLaw, {116, 156}},                      // 何晏, 李儒
                         {Kin::BrotherInLaw, {208}},                          // 糜芳
                     }));
    EXPECT_EQ(rows.size(), 21u);
    EXPECT_EQ(named[Kin::ElderBrother].size() + named[Kin::ElderClansman].size(), 12u);
    for (const auto& [id, words] : std::map<int, const char*>{
             {91, "公孙康次子"}, {319, "杨彪子"}, {171, "刘备义子"}, {295, "辛评之弟"}, {156, "董卓婿"}, {213, "董卓婿"}})
        EXPECT_TRUE(GbkContains(G(id).GetDescription(), words)) << id;
    EXPECT_EQ(G(213).GetCompanion(), 70);  // 牛辅, also 董卓's son-in-law, carries him
}

// ---------------------------------------------------------------- equipment and skills

int WeaponClass(int weapon) {
    static const std::map<int, int> classes = {{1, 1}, {11, 1}, {2, 2}, {14, 2}, {3, 3}, {15, 3}, {4, 4},
                                               {5, 5}, {28, 5}, {6, 6}, {19, 6}, {7, 7}};
    const auto it = classes.find(weapon);
    return it == classes.end() ? 0 : it->second;
}

TEST(RosterRules, StartingWeaponsFollowTheirCountsAndBent) {
    std::map<int, int> perWeapon;
    std::map<int, std::pair<int, int>> bentPerClass;  // class -> (Force above Strategy, Strategy above Force)
    for (int id = 1; id <= kRosterSize; ++id) {
        const GameEntity& g = G(id);
        ASSERT_EQ(g.GetWeaponCount(), 1) << id;
        const int weapon = g.GetWeaponAt(1);
        ++perWeapon[weapon];
        const int weaponClass = WeaponClass(weapon);
        ASSERT_NE(weaponClass, 0) << id;
        if (g.GetForce() > g.GetStrategy()) ++bentPerClass[weaponClass].first;
        if (g.GetForce() < g.GetStrategy()) ++bentPerClass[weaponClass].second;
    }
    EXPECT_EQ(perWeapon, (std::map<int, int>{{1, 100}, {2, 100}, {3, 90}, {4, 41}, {5, 18}, {6, 17}, {7, 71},
                                             {11, 1}, {14, 2}, {15, 1}, {19, 1}, {28, 1}}));
    EXPECT_EQ(bentPerClass, (std::map<int, std::pair<int, int>>{{1, {33, 68}}, {2, {90, 12}}, {3, {74, 16}}, {4, {36, 5}},
                                                               {5, {19, 0}}, {6, {18, 0}}, {7, {2, 69}}}));
    EXPECT_EQ(IdsWhere([](int id) { return WeaponClass(G(id).GetWeaponAt(1)) == 7 && G(id).GetForce() >= G(id).GetStrategy(); }),
              (std::set<int>{132, 169}));
    EXPECT_EQ(WeaponClass(G(394).GetWeaponAt(1)), 3);
    EXPECT_EQ(CountWhere([](int id) { return WeaponClass(G(id).GetWeaponAt(1)) == 6 && G(id).GetFaction() == 5; }), 11);
    EXPECT_EQ(IdsWhere([](int id) { return G(id).GetWeaponAt(1) == 19; }), std::set<int>{228});
    // No field decides the class: these pairs of Force and Strategy occur in rows of different classes.
    std::map<std::pair<int, int>, std::set<int>> classesOfPair;
    for (int id = 1; id <= kRosterSize; ++id)
        classesOfPair[{G(id).GetForce(), G(id).GetStrategy()}].insert(WeaponClass(G(id).GetWeaponAt(1)));
    EXPECT_EQ(std::count_if(classesOfPair.begin(), classesOfPair.end(), [](const auto& entry) { return entry.second.size() > 1; }), 27);
    // By class and by form (the product of 2 short, 3 long, 5 light and 7 heavy).
    std::map<int, int> perClass, perForm;
    const std::map<int, int> formOf = {{1, 5}, {2, 5}, {3, 3}, {4, 5}, {5, 2}, {6, 2}, {7, 5},
                                       {11, 2}, {14, 5}, {15, 3}, {19, 7}, {28, 2}};
    for (const auto& [weapon, generals] : perWeapon) perClass[WeaponClass(weapon)] += generals, perForm[formOf.at(weapon)] += generals;
    EXPECT_EQ(perClass, (std::map<int, int>{{1, 101}, {2, 102}, {3, 91}, {4, 41}, {5, 19}, {6, 18}, {7, 71}}));
    EXPECT_EQ(perForm, (std::map<int, int>{{5, 314}, {3, 91}, {2, 37}, {7, 1}}));
    // Twelve biographies name a weapon of the general's own; nine start with its class, three with
    // a class the biography does not name (the whip has no starting weapon).
    struct Named { int id; const char* words; int weaponClass; };
    const Named named[] = {{3, "流星锤", 6},   {41, "飞叉", 4},     {73, "方天戟", 4}, {108, "大刀", 2},
                           {109, "开山大斧", 5}, {131, "三尖刀", 2}, {277, "使锤", 6},  {283, "背剑", 1},
                           {398, "双刀", 2},   {43, "铁脊蛇矛", 4}, {125, "铁鞭", 2},   {363, "槊", 5}};
    for (const Named& n : named) {
        EXPECT_TRUE(GbkContains(G(n.id).GetDescription(), n.words)) << n.id;
        EXPECT_EQ(WeaponClass(G(n.id).GetWeaponAt(1)), n.weaponClass) << n.id;
    }
    // The favoured generals of the twenty special weapons start with their weapon's class.
    const std::map<int, int> classOf = {{391, 7}, {185, 7}, {380, 1}, {14, 1}, {218, 1}, {104, 1}, {101, 2}, {84, 2}, {128, 2},
                                        {341, 3}, {367, 3}, {347, 3}, {242, 3}, {191, 3}, {282, 3}, {186, 4}, {60, 4}, {298, 5},
                                        {203, 5}, {228, 6}};
    for (const auto& [id, weaponClass] : classOf) EXPECT_EQ(WeaponClass(G(id).GetWeaponAt(1)), weaponClass) << id;
}

TEST(RosterRules, ArmourAndSkillsAtBuildAndAfterTheDerivation) {
    // Build-time armour: the 37 lords of the shop range; everyone else a default by MaxHp against Learning.
    const std::map<int, int> lordArmour = {
        {357, 3}, {23, 5}, {237, 5}, {239, 5}, {344, 5}, {20, 6}, {35, 6}, {54, 6}, {70, 6}, {90, 6}, {228, 6}, {17, 7}, {63, 7},
        {145, 7}, {168, 7}, {250, 7}, {2, 8}, {19, 8}, {92, 8}, {111, 8}, {115, 8}, {176, 8}, {177, 8}, {180, 8}, {244, 8},
        {253, 8}, {257, 8}, {262, 8}, {330, 8}, {331, 8}, {339, 8}, {348, 8}, {349, 8}, {404, 8}, {203, 9}, {175, 10}, {169, 11}};
    int leather = 0, robe = 0;
    for (int id = 1; id <= kRosterSize; ++id) {
        const GameEntity& g = G(id);
        ASSERT_EQ(g.GetArmourCount(), 1) << id;
        const auto it = lordArmour.find(id);
        if (it != lordArmour.end()) {
            EXPECT_EQ(g.GetArmourAt(1), it->second) << id;
            continue;
        }
        EXPECT_EQ(g.GetArmourAt(1), g.GetMaxHp() > g.GetLearning() ? 1 : 2) << id;
        (g.GetArmourAt(1) == 1 ? leather : robe)++;
    }
    EXPECT_EQ(leather, 246);
    EXPECT_EQ(robe, 160);
    // No row ties MaxHp with Learning, so no default armour hangs on the tie rule.
    EXPECT_EQ(CountWhere([](int id) { return G(id).GetMaxHp() == G(id).GetLearning(); }), 0);

    std::map<int, int> rowsPerSkillCount;
    std::set<int> skillIds;
    int holdings = 0;
    for (int id = 1; id <= kRosterSize; ++id) {
        const GameEntity& g = G(id);
        ++rowsPerSkillCount[g.GetSkillCount()];
        for (int k = 1; k <= g.GetSkillCount(); ++k) {
            const int skill = g.GetSkillAt(k);
            EXPECT_TRUE(skill >= 1 && skill <= 78) << id;
            if (skill >= 69) { EXPECT_EQ(skill, id - 365) << id; }
            skillIds.insert(skill);
            ++holdings;
        }
    }
    EXPECT_EQ(rowsPerSkillCount, (std::map<int, int>{{0, 351}, {1, 79}, {2, 8}, {3, 3}, {4, 1}, {5, 1}}));
    EXPECT_EQ(holdings, 113);
    EXPECT_EQ(skillIds.size(), 78u);

    // The kind of a skill follows its holder's bent: attack skills go to generals whose Force is at
    // least their Strategy, stratagems to those whose Strategy is the higher, troop skills to both.
    Array1<GameEntity> skillTable(kSkillCount);
    BuildSkillTable(skillTable);
    std::map<std::pair<int, bool>, int> byKind;  // (skill category, Force at least Strategy) -> holdings
    for (int id = 1; id <= kRosterSize; ++id) {
        const GameEntity& g = G(id);
        for (int k = 1; k <= g.GetSkillCount(); ++k) ++byKind[{skillTable[g.GetSkillAt(k)].GetCategory(), g.GetForce() >= g.GetStrategy()}];
    }
    EXPECT_EQ(byKind, (std::map<std::pair<int, bool>, int>{
                          {{1, true}, 38}, {{1, false}, 3}, {{2, true}, 7}, {{2, false}, 45}, {{3, true}, 11}, {{3, false}, 9}}));
}

TEST(RosterRules, EverySpecialSkillHasItsHolders) {
    std::map<int, std::set<int>> holders;
    for (int id = 1; id <= kRosterSize; ++id)
        for (int k = 1; k <= G(id).GetSkillCount(); ++k) holders[G(id).GetSkillAt(k)].insert(id);
    EXPECT_EQ(holders, (std::map<int, std::set<int>>{
        {1, {5, 43, 84, 108, 125, 299, 360, 380}}, {2, {7}}, {3, {14, 21}}, {4, {29}}, {5, {31}}, {6, {52, 293}},
        {7, {55, 238}}, {8, {60}}, {9, {61}}, {10, {70}}, {11, {72, 210}}, {12, {84}}, {13, {100, 101}}, {14, {101}},
        {15, {101}}, {16, {104, 309, 380}}, {17, {120, 130}}, {18, {120}}, {19, {120}}, {20, {125}}, {21, {126}},
        {22, {128}}, {23, {135}}, {24, {135, 391}}, {25, {167}}, {26, {169}}, {27, {178, 296}}, {28, {181, 204, 396}},
        {29, {183, 388}}, {30, {185}}, {31, {101}}, {32, {189}}, {33, {191, 196}}, {34, {203}}, {35, {207}},
        {36, {216}}, {37, {218}}, {38, {222, 324, 328}}, {39, {225}}, {40, {228}}, {41, {185, 238}}, {42, {242}},
        {43, {251}}, {44, {252, 406}}, {45, {256}}, {46, {278}}, {47, {282}}, {48, {186}}, {49, {303}},
        {50, {128, 311}}, {51, {319}}, {52, {337, 341}}, {53, {338, 344, 346, 418}}, {54, {341}}, {55, {347}},
        {56, {353}}, {57, {357}}, {58, {367}}, {59, {375}}, {60, {399}}, {61, {395}}, {62, {391}}, {63, {391}},
        {64, {391}}, {65, {391}}, {66, {380}}, {67, {367}}, {68, {22, 25, 128, 150, 186, 267}}, {69, {434}},
        {70, {435}}, {71, {436}}, {72, {437}}, {73, {438}}, {74, {439}}, {75, {440}}, {76, {441}}, {77, {442}},
        {78, {443}}}));
    // 58 skills belong to one general; 20 are shared, skill 1 by eight, 68 by six, 53 by four.
    std::map<size_t, int> skillsPerHolderCount;
    for (const auto& [skill, ids] : holders) ++skillsPerHolderCount[ids.size()];
    EXPECT_EQ(skillsPerHolderCount, (std::map<size_t, int>{{1, 58}, {2, 14}, {3, 3}, {4, 1}, {6, 1}, {8, 1}}));
    // Twelve lords hold one skill each.
    EXPECT_EQ(IdsWhere([](int id) { return IsLord(id) && G(id).GetSkillCount() != 0; }),
              (std::set<int>{14, 21, 70, 167, 169, 196, 203, 228, 242, 251, 344, 357}));
    EXPECT_EQ(CountWhere([](int id) { return IsLord(id) && G(id).GetSkillCount() > 1; }), 0);
    // Armour at build: 37 of the 44 lords, and no other general.
    EXPECT_EQ(IdsWhere([](int id) { return IsLord(id) && GeneralRowAt(id).armour == 0; }),
              (std::set<int>{14, 21, 167, 196, 242, 247, 251}));
    EXPECT_EQ(CountWhere([](int id) { return !IsLord(id) && GeneralRowAt(id).armour != 0; }), 0);
}

// The skills are personal: the text of 32 special skills names one of its holders by his roster
// name; the others name him by another name or a trait ("孔明特技", "乔氏美女特技", "神医之计") or
// tell the effect alone. A skill that several generals share names all of them or none.
TEST(RosterRules, SkillTextsNameTheirHolders) {
    Array1<GameEntity> skillTable(kSkillCount);
    BuildSkillTable(skillTable);
    std::map<int, std::set<int>> holders;
    for (int id = 1; id <= kRosterSize; ++id)
        for (int k = 1; k <= G(id).GetSkillCount(); ++k) holders[G(id).GetSkillAt(k)].insert(id);
    std::set<int> naming;
    for (int skill = 1; skill <= kLastSpecialSkill; ++skill) {
        const std::string text = skillTable[skill].GetDescription();
        std::set<int> named;
        for (int id : holders[skill])
            if (GbkContains(text, G(id).GetName())) named.insert(id);
        if (!named.empty()) naming.insert(skill);
        if (holders[skill].size() > 1) { EXPECT_TRUE(named.empty() || named == holders[skill]) << skill; }
    }
    EXPECT_EQ(naming, (std::set<int>{5, 10, 12, 14, 15, 18, 19, 20, 23, 25, 26, 29, 32, 35, 36, 37,
                                     47, 48, 49, 51, 54, 55, 56, 57, 58, 60, 66, 69, 71, 72, 73, 78}));
    EXPECT_EQ(naming.size(), 32u);
    for (const auto& [skill, words] : std::map<int, const char*>{{65, "孔明特技"}, {6, "乔氏美女特技"}, {17, "神医之计"}})
        EXPECT_TRUE(GbkContains(skillTable[skill].GetDescription(), words)) << skill;
    EXPECT_EQ(holders[65], std::set<int>{391});
    EXPECT_EQ(holders[6], (std::set<int>{52, 293}));
    EXPECT_EQ(holders[17], (std::set<int>{120, 130}));
}

// ---------------------------------------------------------------- voices and movement sounds

TEST(RosterRules, VoicesFollowTheirGroups) {
    const std::map<int, std::pair<int, int>> menVoices = {  // voice -> (generals, lords)
        {1, {21, 1}}, {2, {26, 2}}, {3, {24, 7}}, {4, {40, 2}}, {5, {37, 2}}, {6, {45, 5}},
        {7, {38, 7}}, {8, {33, 3}}, {9, {33, 4}}, {10, {44, 5}}, {11, {44, 2}}, {12, {39, 4}}};
    std::map<int, std::pair<int, int>> got;
    std::map<int, std::set<int>> provinces;
    std::map<int, std::pair<int, int>> bent;  // voice -> (Force above Strategy, Strategy above Force)
    std::set<int> frontierVoices;
    for (int id = 1; id <= kRosterSize; ++id) {
        const GameEntity& g = G(id);
        const int voice = g.GetKindCode();
        if (voice > 12) continue;
        ASSERT_GE(voice, 1) << id;
        ++got[voice].first;
        if (IsLord(id)) ++got[voice].second;
        provinces[voice].insert(g.GetSeries());
        if (g.GetForce() > g.GetStrategy()) ++bent[voice].first;
        if (g.GetForce() < g.GetStrategy()) ++bent[voice].second;
        if (voice == 5) { EXPECT_LT(g.GetForce(), 80) << id; }
        if (g.GetFaction() == 5) frontierVoices.insert(voice);
    }
    // The frontier peoples speak with these men's voices and no other.
    EXPECT_EQ(frontierVoices, (std::set<int>{1, 2, 3, 4, 6, 8, 10, 11, 12}));
    EXPECT_EQ(G(395).GetKindCode(), 18);
    EXPECT_EQ(got, menVoices);
    for (const auto& [voice, set] : provinces) EXPECT_GE(set.size(), 9u) << voice;
    EXPECT_EQ(bent[2].first, 26);
    EXPECT_EQ(bent[10].first, 41);
    EXPECT_EQ(bent[9].second, 32);
    const std::map<int, int> women = {{52, 13}, {7, 14}, {428, 14}, {61, 15}, {293, 16}, {407, 16}, {252, 17}, {406, 17}, {395, 18}};
    EXPECT_EQ(IdsWhere([](int id) { return G(id).GetKindCode() >= 13 && G(id).GetKindCode() <= 18; }).size(), women.size());
    for (const auto& [id, voice] : women) EXPECT_EQ(G(id).GetKindCode(), voice) << id;
    for (int id = kFirstSpiritId; id <= kRosterSize; ++id) EXPECT_TRUE(G(id).GetKindCode() >= 27 && G(id).GetKindCode() <= 36);
    // Fathers, fathers-in-law, uncles and hermits speak with voice 7; 左慈 with 9, 于吉 with 11.
    for (int id : {82, 176, 245, 408, 409, 412, 419, 273, 393, 427, 181, 204, 234, 396, 418}) EXPECT_EQ(G(id).GetKindCode(), 7) << id;
    EXPECT_EQ(G(399).GetKindCode(), 9);
    EXPECT_EQ(G(324).GetKindCode(), 11);

    const std::map<int, int> moveSounds = {{7, 4}, {52, 4}, {61, 4}, {72, 3}, {101, 1}, {186, 1},
                                           {210, 3}, {228, 2}, {293, 4}, {407, 4}, {428, 4}};
    for (int id = 1; id <= kRosterSize; ++id) {
        const auto it = moveSounds.find(id);
        EXPECT_EQ(G(id).GetMoveSoundType(), it == moveSounds.end() ? 0 : it->second) << id;
    }
}

// ---------------------------------------------------------------- biographies

int CharCount(const std::string& text) { return GbkCharCount(text); }

TEST(RosterRules, EveryGeneralHasABiographyOfTheRightShape) {
    std::set<std::string> distinct;
    int longest = 0, longestId = 0;
    std::vector<int> lengths;
    std::map<int, int> bands;  // tens of characters -> biographies
    int withSingleBytes = 0, spacedAfterComma = 0, backslashQuoted = 0, withCapital = 0, trailingSpace = 0;
    for (int id = 1; id <= kRosterSize; ++id) {
        const std::string bio = G(id).GetDescription();
        const int chars = CharCount(bio);
        SCOPED_TRACE(id);
        EXPECT_TRUE(chars >= 3 && chars <= 69) << chars;
        EXPECT_TRUE(bio.size() >= 6 && bio.size() <= 138);
        int singles = 0, spaces = 0, backslashes = 0, capitals = 0;
        for (size_t at = 0; at < bio.size(); at += GbkCharLength(bio, at)) {
            const unsigned char c = bio[at];
            if (IsGbkLead(c)) continue;
            ++singles;
            if (c == ' ') {
                // A space only ever follows a comma.
                EXPECT_TRUE(at >= 2 && bio.compare(at - 2, 2, "，") == 0);
                ++spaces;
            } else if (c == '\\') {
                ++backslashes;
            } else {
                EXPECT_TRUE(c >= 'A' && c <= 'Z') << "single-byte character " << int(c);
                ++capitals;
            }
        }
        // Every character is double-byte but the few single-byte ones.
        EXPECT_EQ(bio.size(), 2u * chars - singles);
        withSingleBytes += singles > 0;
        spacedAfterComma += spaces > 0;
        trailingSpace += !bio.empty() && bio.back() == ' ';
        if (backslashes) { EXPECT_EQ(backslashes, 2); ++backslashQuoted; }
        if (capitals) { EXPECT_EQ(capitals, 1); ++withCapital; }
        if (chars > longest) longest = chars, longestId = id;
        lengths.push_back(chars);
        ++bands[std::min(chars / 10, 4)];
        distinct.insert(bio);
    }
    // Lengths in characters: the bands of ten, the mean and the median.
    EXPECT_EQ(bands, (std::map<int, int>{{0, 103}, {1, 236}, {2, 91}, {3, 12}, {4, 1}}));
    double sum = 0;
    for (int n : lengths) sum += n;
    EXPECT_NEAR(sum / kRosterSize, 14.7, 0.05);
    std::nth_element(lengths.begin(), lengths.begin() + kRosterSize / 2, lengths.end());
    EXPECT_EQ(lengths[kRosterSize / 2], 13);
    // Five biographies hold single-byte characters: three a space after a comma (one at the
    // end), one a pair of backslashes as quotation marks, one a Latin capital letter.
    EXPECT_EQ(withSingleBytes, 5);
    EXPECT_EQ(spacedAfterComma, 3);
    EXPECT_EQ(trailingSpace, 1);
    EXPECT_EQ(backslashQuoted, 1);
    EXPECT_EQ(withCapital, 1);
    // The marks of the register.
    int enumerationCommas = 0, titleMarks = 0, crosses = 0, courtesyNames = 0, stops = 0, commas = 0, bare = 0;
    for (int id = 1; id <= kRosterSize; ++id) {
        const std::string bio = G(id).GetDescription();
        for (int at = GbkFind(bio, "、"); at; at = GbkFind(bio, "、", at + 2)) ++enumerationCommas;
        titleMarks += GbkContains(bio, "《") && GbkContains(bio, "》");
        for (int at = GbkFind(bio, "×"); at; at = GbkFind(bio, "×", at + 2)) ++crosses;
        courtesyNames += GbkContains(bio, "字");
        const std::string end = Trim(bio);
        if (Right(end, 2) == "。") ++stops;
        else if (Right(end, 2) == "，") ++commas;
        else ++bare;
        for (const char* mark : {"；", "：", "！", "？", "“", "”", "（", "）", "．", "·"}) EXPECT_FALSE(GbkContains(bio, mark)) << id;
    }
    EXPECT_EQ(enumerationCommas, 13);
    EXPECT_EQ(titleMarks, 1);
    EXPECT_EQ(crosses, 1);
    EXPECT_EQ(courtesyNames, 152);
    EXPECT_EQ(stops, 420);
    EXPECT_EQ(commas, 17);
    EXPECT_EQ(bare, 6);
    EXPECT_EQ(longestId, 203);
    EXPECT_EQ(longest, 69);
    EXPECT_EQ(G(203).GetDescription().size(), 138u);
    EXPECT_EQ(distinct.size(), 436u);
    for (auto [a, b] : {std::pair{77, 340}, {161, 197}, {172, 193}, {220, 258}, {279, 425}, {436, 437}, {436, 438}})
        EXPECT_EQ(G(a).GetDescription(), G(b).GetDescription()) << a << " " << b;
    EXPECT_EQ(G(291).GetDescription(), "蜀将军");
    EXPECT_EQ(G(63).GetDescription(), "字建阳，荆州刺史，为吕布杀。");
    EXPECT_EQ(G(324).GetDescription(), "东吴呼为神仙，气死孙策。");
    EXPECT_EQ(G(61).GetDescription(), "王允歌伎，吕布妾。");
    EXPECT_EQ(G(252).GetDescription(), "孙坚女，吴国太生。刘备妻孙夫人。");
    EXPECT_EQ(G(245).GetDescription(), "孙桓父，本姓俞氏，孙策赐姓孙，亦系吴王宗族，生四子。");
    EXPECT_EQ(G(279).GetDescription(), "乌戈国领兵俘长。为诸葛亮烧死。");
    EXPECT_EQ(Right(G(59).GetDescription(), 3), "， ");  // 邓忠's breaks off with a trailing space
}

TEST(RosterRules, EveryBaneIsTheManByWhoseHandHeDied) {
    // Four banes are told in another row's biography: 于吉 "气死孙策", 公孙康 "斩二袁", and of "关、张杀"
    // the second man, 张飞. Every woman of rows 1 to 399 falls to 刘安, whatever her own life says.
    const std::map<int, int> toldElsewhere = {{242, 324}, {329, 90}, {333, 90}, {112, 341}};
    int byFullName = 0, byGivenName = 0;
    std::map<Manner, int> manners;
    std::map<int, int> killedWithoutBane;  // row -> the man his biography names
    for (int id = 1; id < kFirstSpiritId; ++id) {
        const std::string bio = G(id).GetDescription();
        const int nemesis = G(id).GetNemesis();
        const KillerReading killer = ReadKiller(bio, NamesOfTheAge());
        SCOPED_TRACE(testing::Message() << id << " " << GbkToUtf8(bio));
        if (toldElsewhere.count(id)) {
            EXPECT_EQ(nemesis, toldElsewhere.at(id));
            EXPECT_FALSE(GbkContains(bio, G(nemesis).GetName()));
        } else if (IsWoman(id)) {
            EXPECT_EQ(nemesis, id <= 399 ? 165 : 0);
        } else if (nemesis != 0) {
            EXPECT_EQ(killer.id, nemesis);
            if (killer.id != nemesis) continue;
            (killer.byGivenName ? byGivenName : byFullName)++;
            ++manners[killer.manner];
        } else if (killer.id != 0) {
            killedWithoutBane[id] = killer.id;
        }
    }
    EXPECT_EQ(byFullName, 157);
    EXPECT_EQ(byGivenName, 8);
    EXPECT_EQ(manners, (std::map<Manner, int>{{Manner::Killed, 107}, {Manner::Beheaded, 31}, {Manner::ShotDead, 8},
                                              {Manner::CapturedAndExecuted, 7}, {Manner::Sliced, 4},
                                              {Manner::ByAngerCurseShoutFireOrCrush, 8}}));
    EXPECT_TRUE(GbkContains(G(324).GetDescription(), "气死孙策"));
    EXPECT_TRUE(GbkContains(G(90).GetDescription(), "斩二袁归曹"));
    EXPECT_TRUE(GbkContains(G(112).GetDescription(), "关、张杀。"));
    EXPECT_EQ(G(165).GetDescription(), "猎户，杀妻食刘备。");
    // The link is set where the data sets it: 23 rows name the man they fell to and carry no bane.
    EXPECT_EQ(killedWithoutBane, (std::map<int, int>{{1, 203}, {70, 186}, {78, 186}, {98, 215}, {116, 238}, {157, 186},
                                                     {170, 325}, {186, 241}, {196, 14}, {197, 289}, {208, 167}, {240, 152},
                                                     {247, 168}, {255, 347}, {256, 347}, {310, 67}, {346, 124}, {373, 14},
                                                     {380, 391}, {401, 391}, {409, 345}, {425, 391}, {429, 14}}));
    // The rows that show the rules, and rows of one story that differ.
    for (const auto& [id, words] : std::map<int, const char*>{
             {216, "为周仓擒，关羽斩。"}, {60, "张绣军杀。"}, {218, "为张任军射杀。"}, {341, "为范疆、张达刺杀。"},
             {64, "为操杀。"}, {186, "为宋宪、魏续擒，操杀。"}, {247, "为刘表乱箭射杀。"}, {256, "为张辽军射杀。"},
             {83, "归蜀为刘备剐。"}, {208, "归蜀为刘备剐。"}})
        EXPECT_TRUE(GbkContains(G(id).GetDescription(), words)) << id;
    EXPECT_EQ(G(279).GetDescription(), G(425).GetDescription());
}

TEST(RosterRules, BiographiesTellTheLivesAsTheHistoriesAndTheNovelDo) {
    struct Case { int id; const char* told; const char* notTold; };
    const Case cases[] = {
        {97, "韩馥部将", "刘表"},         // 关纯 died beside 耿武 in 韩馥's service
        {202, "司马懿", "为徐晃"},        // 孟达's arrow killed 徐晃; 新城 fell to 司马懿
        {249, "病死", "孙綝"},            // 孙峻 died of illness
        {396, "庞统", "孟获"},            // 紫虚上人 foretold 雒城 and 庞统's end
        {417, "姜维", "司马懿"},          // 姜维 called 迷当 in
        {217, "西川", "曹操"},            // 庞柔 served in the west, not under 曹操
        {140, "韩当", "甘宁"},            // 焦触 fell to 韩当 at 赤壁
        {307, "吕虔", "许褚"},            // 吕虔's arrow brought 薛兰 down
        {411, "郭淮", "马岱"},            // 俄何烧戈 rose against Wei and was broken by 郭淮
        {364, "麦城", "庞德"},            // 赵累 went down with 关羽 at 麦城
        {369, "诸葛亮", "魏延"},          // 诸葛亮 saw through 郑文's false surrender
        {278, "魏延", "诸葛亮"},          // 魏延 lured 兀突骨 into 盘蛇谷, where he burned
        {40, "庞德", "合肥"},             // 陈武 fell to 庞德 at 濡须
        {322, "许褚", "张辽"},            // 许褚 cut down 尹楷; 张辽 shot 沮鹄
        {347, "丁奉", "病"},              // 张辽 died of 丁奉's arrow
        {37, "为徐晃擒", "曹操擒"},       // 徐晃 took 陈宫 at 下邳; 曹操 had him put to death
        {198, "甘宁", "袁谭"},            // 袁尚's man, cut down by 甘宁 at 赤壁
        {382, "为甘宁所杀", "擒"},        // 甘宁 struck 朱光 down on the wall of 皖城
        {309, "服毒", "忧郁"},            // 荀彧 took poison when 曹操 sent him the empty box
        {275, "为董卓所杀", "未成被杀"},  // 董卓 had 伍孚 put to death
        {69, "董太后", "董贵人"},         // 董太后's nephew, who cut his throat when 何进's men came
        {130, "撞阶", "为操杀"},          // 吉平 dashed his head on the steps under torture
        {405, "自刎", "为袁绍"},          // 田丰 took his own life in prison
        {48, "杖死", "赐死"},             // 崔琰 was beaten to death in prison
        {416, "乱箭", "曹操"},            // 马铁 fell to the arrows at 许都
    };
    for (const Case& c : cases) {
        const std::string bio = G(c.id).GetDescription();
        EXPECT_TRUE(GbkContains(bio, c.told)) << c.id << " " << GbkToUtf8(bio);
        EXPECT_FALSE(GbkContains(bio, c.notTold)) << c.id << " " << GbkToUtf8(bio);
    }
    EXPECT_EQ(G(217).GetFaction(), 2);  // 庞柔 belongs with Shu
}

// ---------------------------------------------------------------- figures

double Mean(const Field& f, const std::function<bool(int)>& in) {
    double sum = 0;
    int n = 0;
    for (int id = 1; id <= kRosterSize; ++id)
        if (in(id)) sum += f(G(id)), ++n;
    return n ? sum / n : 0;
}

double Correlation(const Field& a, const Field& b, const std::function<bool(int)>& in) {
    const double ma = Mean(a, in), mb = Mean(b, in);
    double sab = 0, saa = 0, sbb = 0;
    for (int id = 1; id <= kRosterSize; ++id) {
        if (!in(id)) continue;
        const double x = a(G(id)) - ma, y = b(G(id)) - mb;
        sab += x * y, saa += x * x, sbb += y * y;
    }
    return sab / std::sqrt(saa * sbb);
}

double Median(const Field& f, const std::function<bool(int)>& in) {
    std::vector<int> values;
    for (int id = 1; id <= kRosterSize; ++id)
        if (in(id)) values.push_back(f(G(id)));
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2.0;
}

Field Column(int (GameEntity::*get)() const) { return Field([get](const GameEntity& g) { return (g.*get)(); }); }

// The figures are given rounded: a mean to one decimal, a correlation to two.
constexpr double kMeanTolerance = 0.05, kCorrelationTolerance = 0.005;

TEST(RosterRules, ColumnsHaveTheirMeansMediansAndDistinctValues) {
    const auto all = [](int) { return true; };
    const auto other = [](int id) { return !IsLord(id) && !IsSpirit(id); };
    struct Case { const char* name; Field field; double mean, meanOther, median; size_t distinct; };
    const Case cases[] = {
        {"Rarity", Column(&GameEntity::GetRarity), 3.7, 3.6, 3, 10},
        {"Level", Column(&GameEntity::GetLevel), 5.9, 5.4, 6, 10},
        {"MaxHp", Column(&GameEntity::GetMaxHp), 73.4, 72.2, 72, 55},
        {"Learning", Column(&GameEntity::GetLearning), 65.1, 63.6, 65, 66},
        {"Force", Column(&GameEntity::GetForce), 67.8, 66.8, 68, 72},
        {"Strategy", Column(&GameEntity::GetStrategy), 62.4, 61.3, 62, 77},
        {"Speed", Column(&GameEntity::GetSpeed), 70.4, 68.7, 70, 57},
        {"Loyalty", Column(&GameEntity::GetLoyalty), 77.1, 76.0, 78, 60},
        {"Prestige", Column(&GameEntity::GetPrestige), 68.1, 65.5, 68, 70},
        {"Command", Column(&GameEntity::GetCommand), 65.5, 61.1, 60, 19},
        {"MoveCount", Column(&GameEntity::GetMoveCount), 6.4, 6.2, 6, 8},
    };
    for (const Case& c : cases) {
        std::set<int> values;
        for (int id = 1; id <= kRosterSize; ++id) values.insert(c.field(G(id)));
        EXPECT_NEAR(Mean(c.field, all), c.mean, kMeanTolerance) << c.name;
        EXPECT_NEAR(Mean(c.field, other), c.meanOther, kMeanTolerance) << c.name;
        EXPECT_EQ(Median(c.field, all), c.median) << c.name;
        EXPECT_EQ(values.size(), c.distinct) << c.name;
    }
    const auto famed = [](int id) { return G(id).GetFame() != 0; };
    EXPECT_NEAR(Mean(Column(&GameEntity::GetFame), famed), 3.0, kMeanTolerance);
    EXPECT_EQ(Median(Column(&GameEntity::GetFame), famed), 3);
    EXPECT_NEAR(Mean(Column(&GameEntity::GetFame), [](int id) { return !IsLord(id) && !IsSpirit(id) && G(id).GetFame() != 0; }), 2.6,
                kMeanTolerance);
}

TEST(RosterRules, WideColumnsFavourRoundValues) {
    // Values ending in 0 or 5 are the most frequent, from Force (124 rows) to MaxHp (194); values
    // ending in 1, 3, 7 or 9 the least, from Learning (47 rows) to Speed (96).
    std::map<std::string, int> round, odd;
    for (const auto& [name, field] : WideColumns()) {
        for (int id = 1; id <= kRosterSize; ++id) {
            const int digit = field(G(id)) % 10;
            round[name] += digit == 0 || digit == 5;
            odd[name] += digit == 1 || digit == 3 || digit == 7 || digit == 9;
        }
    }
    EXPECT_EQ(round["Force"], 124);
    EXPECT_EQ(round["MaxHp"], 194);
    EXPECT_EQ(odd["Learning"], 47);
    EXPECT_EQ(odd["Speed"], 96);
    for (const auto& [name, field] : WideColumns()) {
        EXPECT_TRUE(round[name] >= 124 && round[name] <= 194) << name << " " << round[name];
        EXPECT_TRUE(odd[name] >= 47 && odd[name] <= 96) << name << " " << odd[name];
        if (name != std::string("Force")) { EXPECT_GT(round[name], 124) << name; }
        if (name != std::string("MaxHp")) { EXPECT_LT(round[name], 194) << name; }
        if (name != std::string("Learning")) { EXPECT_GT(odd[name], 47) << name; }
        if (name != std::string("Speed")) { EXPECT_LT(odd[name], 96) << name; }
    }
}

TEST(RosterRules, ColumnsFollowTheirTendencies) {
    const std::vector<std::tuple<const char*, Field, Field, double>> pairs = {
        {"Command~Level", Column(&GameEntity::GetCommand), Column(&GameEntity::GetLevel), 0.90},
        {"MoveCount~Command", Column(&GameEntity::GetMoveCount), Column(&GameEntity::GetCommand), 0.80},
        {"MoveCount~Speed", Column(&GameEntity::GetMoveCount), Column(&GameEntity::GetSpeed), 0.74},
        {"MoveCount~Prestige", Column(&GameEntity::GetMoveCount), Column(&GameEntity::GetPrestige), 0.74},
        {"MoveCount~Level", Column(&GameEntity::GetMoveCount), Column(&GameEntity::GetLevel), 0.73},
        {"Prestige~Level", Column(&GameEntity::GetPrestige), Column(&GameEntity::GetLevel), 0.67},
        {"MaxHp~Force", Column(&GameEntity::GetMaxHp), Column(&GameEntity::GetForce), 0.78},
        {"Learning~Strategy", Column(&GameEntity::GetLearning), Column(&GameEntity::GetStrategy), 0.84},
        {"MaxHp~Learning", Column(&GameEntity::GetMaxHp), Column(&GameEntity::GetLearning), -0.28},
        {"Force~Learning", Column(&GameEntity::GetForce), Column(&GameEntity::GetLearning), -0.31},
        {"MaxHp~Strategy", Column(&GameEntity::GetMaxHp), Column(&GameEntity::GetStrategy), -0.16},
        {"Force~Strategy", Column(&GameEntity::GetForce), Column(&GameEntity::GetStrategy), -0.15},
        {"Loyalty~Prestige", Column(&GameEntity::GetLoyalty), Column(&GameEntity::GetPrestige), 0.60},
    };
    const auto all = [](int) { return true; };
    for (const auto& [name, a, b, design] : pairs) EXPECT_NEAR(Correlation(a, b, all), design, kCorrelationTolerance) << name;

    // MaxHp lies near Force and Learning near Strategy on most rows.
    int hpNearForce = 0, learningNearStrategy = 0;
    int lowHp = 1000, highHp = -1000, lowLearning = 1000, highLearning = -1000;
    for (int id = 1; id <= kRosterSize; ++id) {
        const int hp = G(id).GetMaxHp() - G(id).GetForce(), learning = G(id).GetLearning() - G(id).GetStrategy();
        hpNearForce += std::abs(hp) <= 15;
        learningNearStrategy += std::abs(learning) <= 15;
        lowHp = std::min(lowHp, hp), highHp = std::max(highHp, hp);
        lowLearning = std::min(lowLearning, learning), highLearning = std::max(highLearning, learning);
    }
    EXPECT_EQ(hpNearForce, 367);
    EXPECT_EQ(std::make_pair(lowHp, highHp), std::make_pair(-17, 44));
    EXPECT_EQ(learningNearStrategy, 373);
    EXPECT_EQ(std::make_pair(lowLearning, highLearning), std::make_pair(-30, 32));

    // Overall strength outside the spirits, and by Level: low ranks are not weaklings.
    const auto notSpirit = [](int id) { return !IsSpirit(id); };
    const Field total = [](const GameEntity& g) { return WideTotal(g); };
    EXPECT_NEAR(Mean(total, notSpirit), 478.8, kMeanTolerance);
    EXPECT_NEAR(Correlation(total, Column(&GameEntity::GetLevel), notSpirit), 0.64, kCorrelationTolerance);
    const double byLevel[10] = {453.4, 466.0, 426.3, 420.7, 460.0, 485.6, 505.7, 546.2, 532.1, 563.9};
    for (int level = 1; level <= 10; ++level)
        EXPECT_NEAR(Mean(total, [&](int id) { return notSpirit(id) && G(id).GetLevel() == level; }), byLevel[level - 1], kMeanTolerance)
            << "level " << level;

    // Rarity stands apart from every other column outside the spirits.
    for (auto get : {&GameEntity::GetLevel, &GameEntity::GetMaxHp, &GameEntity::GetLearning, &GameEntity::GetForce,
                     &GameEntity::GetStrategy, &GameEntity::GetSpeed, &GameEntity::GetLoyalty, &GameEntity::GetPrestige,
                     &GameEntity::GetCommand, &GameEntity::GetMoveCount, &GameEntity::GetFame})
        EXPECT_LE(std::abs(Correlation(Column(&GameEntity::GetRarity), Column(get), notSpirit)), 0.07);
    EXPECT_EQ(CountWhere([](int id) { return G(id).GetRarity() <= 3; }), 240);
    EXPECT_EQ(CountWhere([](int id) { return G(id).GetRarity() >= 7 && G(id).GetRarity() <= 9; }), 38);
}

TEST(RosterRules, LinksFollowTheirFigures) {
    int crossNemesis = 0, withinNemesis = 0, higherNemesis = 0, chained = 0;
    int higherCompanion = 0, crossCompanion = 0, withinCompanion = 0;
    for (int id = 1; id <= kRosterSize; ++id) {
        const int n = G(id).GetNemesis(), c = G(id).GetCompanion();
        if (n) {
            (G(n).GetFaction() != G(id).GetFaction() ? crossNemesis : withinNemesis)++;
            higherNemesis += n > id, chained += G(n).GetNemesis() != 0;
        }
        if (c) higherCompanion += c > id, (G(c).GetFaction() != G(id).GetFaction() ? crossCompanion : withinCompanion)++;
    }
    EXPECT_EQ(higherNemesis, 96);
    EXPECT_EQ(crossNemesis, 142);
    EXPECT_EQ(withinNemesis, 33);
    EXPECT_EQ(withinCompanion, 78);
    EXPECT_EQ(chained, 61);
    EXPECT_EQ(higherCompanion, 41);
    EXPECT_EQ(crossCompanion, 7);
}

}  // namespace
}  // namespace lc
