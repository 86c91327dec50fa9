// City defence: the band of the city's defence picks the attribute, the fee, the refusals and
// the report of the city worked on.
#include <cstdio>

#include "actions/city_defence.h"
#include "world_actions_fixture.h"

namespace lc::testing {
namespace {

// Each test starts with one general of id 100 at position p and with the player owning cell (1,
// 3), which the texts call 成都. Gold starts at 500 and is changed only where a test needs it.
class CityDefence : public WorldActions {
protected:
    void SetUp() override {
        WorldActions::SetUp();
        p = AddGeneral(100);
        W().mapGrid[1][3].SetOwner(kPlayer);
    }
    int p = 0;
};

// The cases sit on band edges, 99/100 and 499/500 among them, and each sets only the attribute its
// band reads. For example, defence 99 with speed 85 ends at 107, a gain of 8, while speed 9 at
// defence 40 gains 0.
TEST_F(CityDefence, BandsDrawOnTheirAttribute) {
    struct Case {
        const char* name;
        int defence;
        // Setter of the attribute the band reads, called through the general so that one loop
        // covers every band.
        void (GameEntity::*set)(int);
        int attribute;
        int after;
        // Empty for the rank band, whose text goes straight from 他 to 提高了.
        const char* phrase;
    };
    const Case cases[] = {
        {"SlowGeneralGainsNothing", 40, &GameEntity::SetSpeed, 9, 40, "通宵达旦，昼夜不息，"},
        {"Speed", 99, &GameEntity::SetSpeed, 85, 107, "通宵达旦，昼夜不息，"},
        {"Troops", 100, &GameEntity::SetTroops, 8000, 108, "调集军卒，兵民协力，"},
        {"Strategy", 250, &GameEntity::SetStrategy, 95, 257, "调度得法，事半功倍，"},
        {"Learning", 300, &GameEntity::SetLearning, 90, 306, "励精图治，革新变法，"},
        {"Loyalty", 499, &GameEntity::SetLoyalty, 90, 504, "忠心耿耿，全力以赴，"},
        {"Prestige", 500, &GameEntity::SetPrestige, 99, 504, "清明宽和，民心归一，"},
        {"Rank", 600, &GameEntity::SetLevel, 9, 602, ""},
        {"LastStepAt990", 990, &GameEntity::SetLevel, 10, 992, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        W().mapGrid[1][3].SetDefence(c.defence);
        (General(p).*c.set)(c.attribute);
        // Reset each round so that the 10-gold fee always shows as 100 - 10 = 90.
        W().profile.SetGold(100);
        StrengthenCityDefence(*game, p);
        EXPECT_EQ(TakeSounds(), Texts{"defence"});
        EXPECT_EQ(W().mapGrid[1][3].GetDefence(), c.after);
        EXPECT_EQ(Gold(), 90);
        // The gain in the text is after minus defence, for example 108 - 100 = 8 for the troops
        // case.
        EXPECT_EQ(Display(), General(p).GetName() + "开始动工加强成都的城防，他" + c.phrase + "提高了" +
                                 std::to_string(c.after - c.defence) + "点城防力！");
        char report[64];
        // The report pads the player id to 6 wide, gives x and y one digit each, the new defence 3
        // wide and the gold left 8 wide.
        std::snprintf(report, sizeof report, "mm%6dhh%1d%1d%3d%8d", kPlayer, 1, 3, c.after, 90);
        EXPECT_EQ(Sent(), Texts{report});
    }
}

// Nine gold is one short of the fee, category 1 is refused as lord, and defence 991 is past the
// last step at 990. Every refusal leaves gold and defence as they were.
TEST_F(CityDefence, RefusalsPayNothingAndSendNothing) {
    struct Case {
        const char* name;
        int gold;
        int category;
        int defence;
        Texts sounds;
        std::string text;
    };
    const std::string name = General(p).GetName();
    const Case cases[] = {
        {"NineGold", 9, 0, 40, {"broken", Voice(p, "surprise")}, ""},
        {"Lord", 100, 1, 40, {"ban"}, name + "是主公，还有更重要的事需要他处理，不能亲自指挥城防。"},
        {"Above990", 100, 0, 991, {"ban"}, "成都已经固若金汤，无须加强城防了。"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        W().profile.SetGold(c.gold);
        General(p).SetCategory(c.category);
        W().mapGrid[1][3].SetDefence(c.defence);
        // Cleared so that the empty expected text shows the gold refusal writes nothing.
        Window().SetText(Control::DisplayBox, "");
        StrengthenCityDefence(*game, p);
        EXPECT_EQ(TakeSounds(), c.sounds);
        EXPECT_EQ(Display(), c.text);
        EXPECT_EQ(Gold(), c.gold);
        EXPECT_EQ(W().mapGrid[1][3].GetDefence(), c.defence);
    }
    // Checked once after the loop, because none of the refusals may send a report.
    EXPECT_TRUE(Sent().empty());

    // A spirit is no lord.
    General(p).SetCategory(3);
    // Gold is still 100 from the last case, so only the category decides.
    W().mapGrid[1][3].SetDefence(40);
    StrengthenCityDefence(*game, p);
    EXPECT_EQ(TakeSounds(), Texts{"defence"});
}

// The general's own duty cell (4, 4) is improved, not the cell (1, 3) the player owns.
TEST_F(CityDefence, AGeneralOnDutyElsewhereWorksOnHisGarrisonCity) {
    General(p).SetMapX(4);
    General(p).SetMapY(4);  // 洛阳
    // Speed 50 in the band below 100 gives 5 points, so 45 becomes 50.
    General(p).SetSpeed(50);
    W().mapGrid[4][4].SetDefence(45);
    W().mapGrid[1][3].SetDefence(40);
    // Chosen from the menu while the player stands in his own 成都.
    ShowCityActionMenu(*game, p);
    Choose(5);
    EXPECT_EQ(W().mapGrid[4][4].GetDefence(), 50);
    EXPECT_EQ(W().mapGrid[1][3].GetDefence(), 40);
    EXPECT_EQ(Display(), General(p).GetName() + "开始动工加强洛阳的城防，他通宵达旦，昼夜不息，提高了5点城防力！");
    char report[64];
    // Gold 490 is the starting 500 less the 10-gold fee.
    std::snprintf(report, sizeof report, "mm%6dhh%1d%1d%3d%8d", kPlayer, 4, 4, 50, 490);
    EXPECT_EQ(Sent(), Texts{report});
}

}  // namespace
}  // namespace lc::testing
