/*
 * Checks when a general's duel drops pieces of his gear onto the map, and where they fall. The
 * fixture rebuilds roster slot kGeneral for one online player, arms it with weapon kWeapon, armour
 * kArmour and skill kSkill, and puts the player in state 1 with cell (1, 3). Fight then restores
 * the general's stamina and owner and feeds a DuelResultReport through ApplyPlayerReport, as a
 * player's report would be applied. Each test reads the ground items of a cell, the news log and
 * the messages the player received to judge the drop.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "data/item_code.h"
#include "server/player_reports.h"
#include "protocol/wire_messages.h"
#include "server/world_server.h"

namespace lc {
namespace {

using testing::Messages;

// Table indices the fixture equips; the drop tests expect ground codes 12000 + kWeapon, 29000 +
// kArmour and 30000 + kSkill.
constexpr int kGeneral = 30;
constexpr int kWeapon = 17, kArmour = 5, kSkill = 12;

class ItemDrops : public ::testing::Test {
protected:
    void SetUp() override {
        // WhereThePieceFalls expects a hunt's drop at (4, 4), the same numbers as the last two
        // arguments here.
        player = server.AddPlayer("甲", 500, true, 4, 4);
        ws.With([&](World& w) {
            GameEntity& g = w.roster[kGeneral];
            // Resetting the slot to a default entity clears whatever the world setup held there,
            // so only the weapon, armour and skill set below can drop.
            g = GameEntity();
            g.SetId(kGeneral);
            g.SetName("张甲");
            g.SetOwner(player);
            g.SetMaxHp(100);
            g.SetWeaponAt(kWeapon);
            g.SetArmourAt(kArmour);
            g.InsertSkill(kSkill);
            PlayerRecord& p = w.playerTable[player];
            // State 1 with cell (1, 3) is the duel case; OnlyAHardFightLeftStandingDrops and
            // ACellNeverHoldsTheSameScrapTwice expect drops on that cell.
            p.state = 1;
            p.cellX = 1;
            p.cellY = 3;
        });
    }
    // One duel of the general: stamina before, stamina reported.
    void Fight(int before, int after) {
        // Stamina and owner are set afresh before every report, so the hundreds of fights in one
        // test all start from the same general.
        ws.With([&](World& w) {
            w.roster[kGeneral].SetHp(before);
            w.roster[kGeneral].SetOwner(player);
        });
        // ApplyPlayerReport is given the written message without its first eight characters; the
        // general's stamina after the fight is the third field.
        ApplyPlayerReport(ws.game(), player, WriteMessage(DuelResultReport{player, kGeneral, after, 100, 500, 0, 0}).substr(8));
    }
    std::vector<int> Ground(int x, int y) { return ws.Cell(x, y).GroundItems(); }

    testing::WorldServer ws;
    testing::ServerWithPlayers& server = ws.server;
    int player = 0;
};

// Worked cases: 60 to 35 loses 25, above 20 and above 20, so it drops; 90 to 60 loses exactly a
// third and does not; 91 to 60 loses 31, above 30.3, and does; 60 to 0 and 60 to -5 leave the
// general at or below zero, and nothing drops.
TEST_F(ItemDrops, OnlyAHardFightLeftStandingDrops) {
    struct Case {
        int before, after;
        bool drops;
    };
    // Loss must pass both a fifth of the maximum (20) and a third of the stamina before.
    for (const Case c : {Case{60, 35, true}, Case{60, 40, false}, Case{90, 60, false}, Case{91, 60, true},
                         Case{60, 0, false}, Case{60, -5, false}}) {
        // The cell is emptied before each case so the count below reflects only this fight.
        ws.With([](World& w) {
            while (w.mapGrid[1][3].GetGroundItemCount() > 0) w.mapGrid[1][3].RemoveGroundItem(1);
        });
        Fight(c.before, c.after);
        EXPECT_EQ(Ground(1, 3).size(), c.drops ? 1u : 0u) << c.before << " -> " << c.after;
        // Each drop sends the player exactly one message, and a fight without a drop sends none.
        const Messages got = server.ReceivedBy(player);
        EXPECT_EQ(got.size(), c.drops ? 1u : 0u);
    }
}

// State 5 with a beast engaged with the player drops at the player's own position (4, 4); state 5
// without such a beast drops nothing; state 1 with cellX 0 has no duel cell and drops nothing.
TEST_F(ItemDrops, WhereThePieceFalls) {
    struct Case {
        const char* name;
        int state;
        bool hunting;
        int cellX;
        int x, y;  // where it lands, 0 nowhere
    };
    const Case cases[] = {
        {"DuelCell", 1, false, 1, 1, 3},
        {"HuntAtOwnPosition", 5, true, 1, 4, 4},
        {"TaskBattleDropsNothing", 5, false, 1, 0, 0},
        {"NoDuelCellYet", 1, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every cell is cleared and the beast list is replaced by one copy of bandit kind 18,
        // engaged with the player or with nobody (0).
        ws.With([&](World& w) {
            for (auto& column : w.mapGrid)
                for (MapCell& cell : column)
                    while (cell.GetGroundItemCount() > 0) cell.RemoveGroundItem(1);
            w.beasts.Clear();
            GameEntity beast = w.banditKindTable[18];
            beast.SetEngagement(c.hunting ? player : 0);
            w.beasts.Append(beast);
            w.playerTable[player].state = c.state;
            w.playerTable[player].cellX = c.cellX;
        });
        Fight(60, 35);
        // The whole board is summed so a piece landing on an unexpected cell still fails the
        // count.
        int total = 0;
        ws.With([&](World& w) {
            for (auto& column : w.mapGrid)
                for (MapCell& cell : column) total += cell.GetGroundItemCount();
        });
        EXPECT_EQ(total, c.x == 0 ? 0 : 1);
        if (c.x != 0) {
            EXPECT_EQ(Ground(c.x, c.y).size(), 1u);
        }
    }
}

// A duel is reported turn by turn (the general as each turn left him), then at its end: what may
// drop is judged by what the whole duel cost him, as when only its end was reported.
TEST_F(ItemDrops, ADuelReportedTurnByTurnDropsByWhatTheWholeDuelCost) {
    const int opponent = server.AddPlayer("乙", 500);
    ws.With([&](World& w) {
        w.playerTable[player].opponentId = opponent;
        w.playerTable[opponent].state = 1;
        w.playerTable[opponent].opponentId = player;
        w.roster[kGeneral].SetHp(60);
    });
    // Turn reports lower stamina 60, 52, 44, 37; none of them drops anything, even though 60 to 37
    // would pass both thresholds.
    for (const int hp : {52, 44, 37})
        ApplyPlayerReport(ws.game(), player, WriteMessage(GeneralCareReport{player, kGeneral, hp, 100, 500}).substr(8));
    EXPECT_TRUE(Ground(1, 3).empty());
    // Judged against the last turn (37 to 35) the loss would be 2 and nothing would fall; judged
    // against 60 it is 25 and one piece falls.
    ApplyPlayerReport(ws.game(), player, WriteMessage(DuelResultReport{player, kGeneral, 35, 100, 500, 0, 0}).substr(8));
    EXPECT_EQ(Ground(1, 3).size(), 1u) << "60 HP before the duel, 35 after it";
    EXPECT_EQ(server.ReceivedBy(player).size(), 1u);
}

// Many hard fights: every possible piece falls once, never twice, each with its news and sound.
TEST_F(ItemDrops, ACellNeverHoldsTheSameScrapTwice) {
    // Each of the 300 fights passes the threshold; the ground count stopping at kWeaponPartCount +
    // kArmourPartCount + 1 shows that fights after every piece has fallen add nothing.
    int sounds = 0;
    for (int k = 0; k < 300; ++k) {
        Fight(60, 35);
        sounds += static_cast<int>(server.ReceivedBy(player).size());
    }
    const std::vector<int> ground = Ground(1, 3);
    // A set of the codes the same size as the list means no code lies on the cell twice.
    const std::set<int> distinct(ground.begin(), ground.end());
    EXPECT_EQ(distinct.size(), ground.size());
    EXPECT_EQ(ground.size(), static_cast<size_t>(kWeaponPartCount + kArmourPartCount + 1));
    // One message per piece on the ground, so fights that dropped nothing sent nothing.
    EXPECT_EQ(sounds, static_cast<int>(ground.size()));

    // The expected names are read under the world lock: part 2 of the weapon's category, armour
    // part 9, and the skill's name.
    const auto [weaponName, weaponPart2, armourName, armourPart9, skillName, weaponSound] = ws.With([](World& w) {
        const GameEntity& weapon = w.weaponTable[kWeapon];
        return std::tuple{weapon.GetName(), w.weaponPartNames[weapon.GetCategory()].names[2],
                          w.armourTable[kArmour].GetName(), w.armourPartNames[9], w.skillTable[kSkill].GetName(),
                          WeaponDropSound(weapon)};
    });
    const std::vector<std::string> news = ws.News();
    for (const std::string& line : {"张甲掉落了一片" + weaponPart2 + "的" + weaponName + "。",
                                    "张甲掉落了一片" + armourPart9 + "的" + armourName + "。",
                                    "张甲掉落了一片" + skillName + "的残卷。"})
        EXPECT_EQ(std::count(news.begin(), news.end(), line), 1) << line;
    EXPECT_TRUE(distinct.count(12000 + kWeapon) && distinct.count(29000 + kArmour) && distinct.count(30000 + kSkill));
    EXPECT_EQ(weaponSound.substr(0, 6), "drop_w");
}

TEST_F(ItemDrops, AGeneralWithoutSkillsDropsNoManualLeaf) {
    ws.With([](World& w) { w.roster[kGeneral].RemoveSkill(1, 10); });
    for (int k = 0; k < 400; ++k) Fight(60, 35);
    // Skill leaves use codes from 30000, so code / 10000 is 3; with no skills only weapon and
    // armour pieces remain after 400 fights.
    for (const int code : Ground(1, 3)) EXPECT_NE(code / 10000, 3) << code;
    EXPECT_EQ(Ground(1, 3).size(), static_cast<size_t>(kWeaponPartCount + kArmourPartCount));
}

}  // namespace
}  // namespace lc
