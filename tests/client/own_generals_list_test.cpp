// The list of own generals in and out of a fight.
#include "shell/own_generals_list.h"
#include "client_fixture.h"
#include "core/list_mode.h"

namespace lc::testing {
namespace {

// Starts a client with 350 gold and a disabled selection list, so each test can see that showing
// the list turns the list back on.
class OwnGenerals : public ClientFixture {
protected:
    void SetUp() override {
        StartClient();
        W().profile.SetGold(350);
        Window().SetEnabled(Control::SelectionList, false);
    }
    // Every general gets the same HP, troops, command and prestige, so the list lines differ only
    // by name and place. Category defaults to 2; the general given category 1 is the one expected
    // to show the lord mark instead of a city name.
    void Add(const std::string& name, int x, int y, int category = 2) {
        GameEntity g;
        g.SetName(name);
        g.SetCategory(category);
        g.SetMapX(x);
        g.SetMapY(y);
        g.SetHp(95);
        g.SetMaxHp(100);
        g.SetTroops(1200);
        g.SetCommand(50);
        g.SetPrestige(80);
        W().ownGenerals.Append(g);
    }
    std::vector<ListItem> Items() { return Window().State(Control::SelectionList).items; }
};

TEST_F(OwnGenerals, OutsideAFightEveryGeneralIsListedWithLordMarkAndCity) {
    Add("曹操", 0, 0, 1);
    Add("许褚", 4, 3);
    ShowOwnGeneralsList(*game);
    // Each line's value is the general's 1-based position in the own generals list. The second
    // line names the city stored at map cell (4, 3), where that general stands.
    const std::vector<ListItem> expected = {
        {"共有2名将领，黄金350两，按空格查看信息，按回车键进行操作", 0},
        {"1、曹操，主公，HP95/100，带兵1200/5000人，威望80。", 1},
        {"2、许褚，" + W().mapGrid[4][3].GetName() + "，HP95/100，带兵1200/5000人，威望80。", 2}};
    EXPECT_EQ(Items(), expected);
    EXPECT_EQ(W().listMode, ListMode::Generals);
    EXPECT_TRUE(Window().Enabled(Control::SelectionList));
    EXPECT_FALSE(Window().Enabled(Control::MoveList));
    EXPECT_EQ(Window().Focus(), Control::SelectionList);
    // Showing the list also writes each general's list line back onto the general.
    EXPECT_EQ(W().ownGenerals[2].GetListPosition(), 2);
}

// Four generals alternate between cells (0, 0) and (4, 3). A fight lists only the generals at the
// battle's cell, numbered from 1 without gaps, while each line's value keeps the general's index
// in the own list.
TEST_F(OwnGenerals, InAFightOnlyTheGeneralsAtTheBattlesCellAreNumberedWithoutGaps) {
    Add("甲", 0, 0);
    Add("乙", 4, 3);
    Add("丙", 0, 0);
    Add("丁", 4, 3);
    struct Case {
        int state, cityX, cityY;
        std::vector<std::pair<std::string, int>> lines;  // name and value of the listed lines
    } cases[] = {
        {5, 0, 0, {{"1、甲，", 1}, {"2、丙，", 3}}},
        {1, 4, 3, {{"1、乙，", 2}, {"2、丁，", 4}}},
        {1, 2, 2, {}},
    };
    // The list is shown again for each case without being cleared. The size check therefore proves
    // that each call replaces the old lines rather than adding to them.
    for (const Case& c : cases) {
        W().localPlayer.state = c.state;
        W().localPlayer.battleCityX = c.cityX;
        W().localPlayer.battleCityY = c.cityY;
        ShowOwnGeneralsList(*game);
        const std::vector<ListItem> items = Items();
        // The third case fights at (2, 2), where no general stands, so only a header counting 0 is
        // left. The streamed cityX tells which case failed.
        ASSERT_EQ(items.size(), c.lines.size() + 1) << c.cityX;
        EXPECT_EQ(items[0].text, "共有" + std::to_string(c.lines.size()) + "名将领，黄金350两，按空格查看信息，按回车键出战！");
        for (size_t i = 0; i < c.lines.size(); ++i) {
            // rfind with position 0 returns 0 only when the line begins with the expected number
            // and name.
            EXPECT_EQ(items[i + 1].text.rfind(c.lines[i].first, 0), 0u) << items[i + 1].text;
            EXPECT_EQ(items[i + 1].data, c.lines[i].second);
        }
        EXPECT_EQ(W().listMode, ListMode::Generals);
    }
}

// The mode starts at CoinShop, so an empty list must still switch the mode to Generals.
TEST_F(OwnGenerals, NoGeneralsGivesTheHeaderAlone) {
    W().listMode = ListMode::CoinShop;
    ShowOwnGeneralsList(*game);
    EXPECT_EQ(Items(), (std::vector<ListItem>{{"共有0名将领，黄金350两，按空格查看信息，按回车键进行操作", 0}}));
    EXPECT_EQ(W().listMode, ListMode::Generals);
}

}  // namespace
}  // namespace lc::testing
