// The player, talent and arena lists that the server's answers fill.
#include "client/player_talent_arena_lists.h"
#include "client_fixture.h"
#include "core/list_mode.h"

namespace lc::testing {
namespace {

// Plants an old line with value 9 and disables the list. A message that is not read can then be
// seen to leave both of these untouched.
class ServerLists : public ClientFixture {
protected:
    void SetUp() override {
        StartClient();
        Window().SetItems(Control::SelectionList, {{"旧行", 9}});
        Window().SetEnabled(Control::SelectionList, false);
    }
    std::vector<ListItem> Items() { return Window().State(Control::SelectionList).items; }
};

TEST_F(ServerLists, PlayerListCountsCommandersAndListedPlayers) {
    // The period starts at 80, so the 1000 expected afterwards shows that the player list set it.
    headless->timer.SetPeriod(80);
    ShowPlayerList(*game, WriteMessage(PlayerList{3, {{"甲@许昌空闲", 12}, {"乙@洛阳", 5}}}));
    // The header's first count is the commander count sent in the message (3) and the second is
    // the number of listed players (2). Each player line keeps its text and value exactly as sent.
    const std::vector<ListItem> expected = {
        {"当前战场共有3位统帅，其中2位在线，请按光标键选择其中一位，按空格键查看信息，按回车键挑战对方或进行观战！", 0},
        {"甲@许昌空闲", 12},
        {"乙@洛阳", 5}};
    EXPECT_EQ(Items(), expected);
    EXPECT_EQ(W().listMode, ListMode::Players);
    EXPECT_EQ(Window().Current(Control::SelectionList), 0);
    EXPECT_EQ(Window().Focus(), Control::SelectionList);
    EXPECT_FALSE(Window().Enabled(Control::MoveList));
    EXPECT_EQ(headless->timer.Period(), 1000);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"list"});
}

TEST_F(ServerLists, PlayerListLeavesAStoppedTimerStopped) {
    // A client without generals must not start counting towards the end of its game.
    ShowPlayerList(*game, WriteMessage(PlayerList{0, {}}));
    // The fixture never starts the timer, so it must still be stopped after an empty player list.
    EXPECT_FALSE(headless->timer.Running());
    ASSERT_EQ(Items().size(), 1u);
    EXPECT_EQ(Items()[0].text,
              "当前战场共有0位统帅，其中0位在线，请按光标键选择其中一位，按空格键查看信息，按回车键挑战对方或进行观战！");
}

// Each broken message goes to all three list handlers in turn. None of them may replace the old
// line, play a sound or move the mode off Idle.
TEST_F(ServerLists, MessagesThatDoNotReadChangeNothing) {
    const char* broken[] = {"ee  1甲\tx\t", "ee  1甲\t12", "vv曹操_新人@保护\t0\t", "yy甲\t乙\t丙\t"};
    for (const char* message : broken) {
        ShowPlayerList(*game, message);
        ShowTalentList(*game, message);
        ShowArenaList(*game, message);
        // The message is streamed so that a failure names the input that changed the list.
        EXPECT_EQ(Items(), (std::vector<ListItem>{{"旧行", 9}})) << message;
    }
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(W().listMode, ListMode::Idle);
}

TEST_F(ServerLists, TalentListNamesTheProvinceOfThePlayersCell) {
    // The cells (8, 6) and (1, 1) both expect the province at index 13 of provinceNames. Cell (4,
    // 3) expects whatever province that map cell stores.
    struct Case {
        int x, y;
        std::string province;
    } cases[] = {{8, 6, W().provinceNames[13]}, {1, 1, W().provinceNames[13]},
                 {4, 3, W().provinceNames[W().mapGrid[4][3].GetProvince()]}};
    for (const Case& c : cases) {
        W().profile.SetMapX(c.x);
        W().profile.SetMapY(c.y);
        // The header counts the two wanderers sent. The second listed line keeps its text and
        // value exactly as sent.
        ShowTalentList(*game, WriteMessage(TalentList{{{"曹操_新人@保护", 1}, {"刘备_张三", 2}}}));
        ASSERT_EQ(Items().size(), 3u);
        EXPECT_EQ(Items()[0].text, "在" + c.province +
                                       "地界共有2名将士由于统帅离线而处于游荡状态，请按光标键选择1名，按回车键进行拢络！");
        EXPECT_EQ(Items()[2], (ListItem{"刘备_张三", 2}));
        EXPECT_EQ(W().listMode, ListMode::Talents);
        EXPECT_FALSE(Window().Enabled(Control::MoveList));
    }
}

TEST_F(ServerLists, ArenaListHasTheHeaderAndFourArenasInOrder) {
    W().profile.SetMapX(8);
    W().profile.SetMapY(6);
    // The general is found through arenaGeneral by roster id 5, and his name appears in the
    // header.
    GameEntity general;
    general.SetName("关羽");
    general.SetId(5);
    W().ownGenerals.Append(general);
    W().arenaGeneral = 5;  // his roster id
    // Each arena line gains a trailing tab and the value 0, in the order sent. The header names
    // the city at the player's cell (8, 6).
    ShowArenaList(*game, WriteMessage(ArenaList{{{"擂台一"}, {"擂台二"}, {"擂台三"}, {"擂台四"}}}));
    const std::vector<ListItem> items = Items();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].text, "以下是" + W().mapGrid[8][6].GetName() + "所立的几座擂台，请选择其中一座，派关羽上台打擂！");
    EXPECT_EQ(items[1], (ListItem{"擂台一\t", 0}));
    EXPECT_EQ(items[4], (ListItem{"擂台四\t", 0}));
    EXPECT_EQ(W().listMode, ListMode::Arenas);
    EXPECT_EQ(Window().Focus(), Control::SelectionList);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"list"});
}

}  // namespace
}  // namespace lc::testing
