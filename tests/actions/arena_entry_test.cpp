#include <gtest/gtest.h>

#include "shell/army_power.h"
#include "platform/text.h"
#include "world_action_fixture.h"

namespace lc::testing {
namespace {

// The player is at the wilderness corner 高原 (1, 1) with one general, general 30, entered in a
// tournament; the arena list is on screen.
class ArenaEntry : public WorldActionTest {
protected:
    void SetUp() override {
        WorldActionTest::SetUp();
        game.world.profile.SetMapX(1);
        game.world.profile.SetMapY(1);
        AddGeneral(30);
        // The first equipment of each grade.
        for (int k = game.world.weaponTable.Count(); k >= 1; --k)
            (game.world.weaponTable[k].GetLevel() >= 6 ? topWeapon : plainWeapon) = k;
        for (int k = game.world.armourTable.Count(); k >= 1; --k)
            (game.world.armourTable[k].GetLevel() >= 6 ? topArmour : plainArmour) = k;
    }
    // Sets the general's values and equipment and shows the four arenas.
    void Prepare(int maxHp, int force, int learning, int strategy, bool topW, bool topA) {
        GameEntity& general = game.world.ownGenerals[1];
        general.SetMaxHp(maxHp);
        general.SetForce(force);
        general.SetLearning(learning);
        general.SetStrategy(strategy);
        general.SetWeaponAt(topW ? topWeapon : plainWeapon, 1);
        general.SetArmourAt(topA ? topArmour : plainArmour, 1);
        game.world.arenaGeneral = general.GetId();
        game.world.listMode = ListMode::Arenas;
        host.window.SetItems(Control::SelectionList, {{"以下是高原所立的几座擂台", 0},
                                                     {"初级普通擂台", 0},
                                                     {"初级文官擂台", 0},
                                                     {"初级武将擂台", 0},
                                                     {"初级无差别擂台", 0}});
    }
    int topWeapon = 0, plainWeapon = 0, topArmour = 0, plainArmour = 0;
};

TEST_F(ArenaEntry, EachArenaTestsItsRulesInOrder) {
    struct Case {
        const char* name;
        int maxHp, force, learning, strategy;
        bool topWeapon, topArmour;
        const char* refusals[4];  // per arena kind; nullptr: the challenge is sent
    };
    const Case cases[] = {
        {"Plain", 70, 70, 70, 70, false, false, {nullptr, nullptr, nullptr, nullptr}},
        {"Body150", 80, 70, 70, 70, false, false,
         {"的实力不弱，不该参加普通擂台！", "身强体壮，怎能参加文官擂台？！", nullptr, nullptr}},
        {"Mind150", 70, 70, 75, 75, false, false,
         {"的实力不弱，不该参加普通擂台！", nullptr, "足智多谋，怎能参加武将擂台？！", nullptr}},
        {"TopWeapon", 70, 70, 70, 70, true, false,
         {"携带着顶级装备，不该来参加普通擂台！", nullptr,
          "手持顶级武器，为公平起见，不能参加武将擂台，去别的擂台问问吧！", nullptr}},
        {"TopArmour", 70, 70, 70, 70, false, true,
         {"携带着顶级装备，不该来参加普通擂台！", "身着顶级防具，为公平起见，不能参加文官擂台，去别的擂台问问吧！",
          nullptr, nullptr}},
        {"StrongAndEquipped", 80, 70, 70, 70, true, true,
         {"的实力不弱，不该参加普通擂台！", "身强体壮，怎能参加文官擂台？！",
          "手持顶级武器，为公平起见，不能参加武将擂台，去别的擂台问问吧！", nullptr}},
    };
    for (const Case& c : cases) {
        for (int kind = 1; kind <= 4; ++kind) {
            SCOPED_TRACE(std::string(c.name) + " arena " + std::to_string(kind));
            Prepare(c.maxHp, c.force, c.learning, c.strategy, c.topWeapon, c.topArmour);
            host.window.SetText(Control::DisplayBox, "");
            Select(kind);
            Press(Control::SelectionList, vk::kReturn);
            const char* refusal = c.refusals[kind - 1];
            if (refusal == nullptr) {
                EXPECT_EQ(Sent(), Messages{"ffoo     7 3011" + std::to_string(kind)});
                EXPECT_EQ(TakeSounds(), Sounds{});
            } else {
                EXPECT_EQ(Sent(), Messages{});
                EXPECT_EQ(TakeSounds(), Sounds{"ban"});
                EXPECT_EQ(Display(), Name(1) + refusal);
                EXPECT_EQ(host.window.Focus(), Control::DisplayBox);
            }
        }
    }
}

TEST_F(ArenaEntry, HeaderLineAndAMissingGeneralSendNothing) {
    Prepare(70, 70, 70, 70, false, false);
    Select(0);
    Press(Control::SelectionList, vk::kReturn);
    game.world.arenaGeneral = 0;  // nobody sent
    EnterArena(game, 4);
    game.world.arenaGeneral = game.world.ownGenerals[1].GetId();
    EnterArena(game, 5);
    EXPECT_EQ(Sent(), Messages{});
}

TEST_F(ArenaEntry, TournamentEntryChecksGoldAndDuty) {
    struct Case {
        const char* name;
        int gold;
        int dutyX;
        Sounds sounds;
        Messages sent;
    };
    const std::string surprise = Voice(1, "surprise");
    game.world.ownGenerals[1].SetWeaponAt(plainWeapon, 1);
    game.world.ownGenerals[1].SetArmourAt(plainArmour, 1);
    const int armyPower = ComputeArmyPower(game.world);
    const Case cases[] = {
        {"Gold19", 19, 0, {"broken", surprise}, {}},
        {"OnDuty", 20, 8, {"ban"}, {}},
        {"Gold20", 20, 0, {}, {"ffnn     7 30" + Fixed(armyPower, 8) + "11"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        game.world.profile.SetGold(c.gold);
        game.world.ownGenerals[1].SetMapX(c.dutyX);
        game.world.ownGenerals[1].SetMapY(c.dutyX > 0 ? 2 : 0);
        game.world.arenaGeneral = 0;
        EnterTournament(game, 1);
        EXPECT_EQ(TakeSounds(), c.sounds);
        EXPECT_EQ(Sent(), c.sent);
        EXPECT_EQ(game.world.arenaGeneral, c.sent.empty() ? 0 : game.world.ownGenerals[1].GetId());
    }
    EXPECT_EQ(Display(), Name(1) + "正在守城，无法比武打擂！");
}

}  // namespace
}  // namespace lc::testing
