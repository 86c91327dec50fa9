// The selection list box's keys, called as the list box's key event calls them.
#include "client/selection_list_keys.h"
#include "connected_client.h"
#include "core/list_mode.h"

namespace lc::testing {
namespace {

// Press calls the selection list key handler directly. Lines replaces the items and sets the
// current line.
class SelectionKeys : public ConnectedClient {
protected:
    void Press(int keyCode, int modifiers = 0) { OnSelectionListKeyPressed(*game, keyCode, modifiers); }
    void Lines(std::vector<ListItem> items, int current) { Window().SetItems(Control::SelectionList, std::move(items), current); }
};

// For each mode, space and Enter are pressed first on the header line (index 0) and then on an
// empty list. None of these presses may change the mode, play a sound, alter the display or send
// anything.
TEST_F(SelectionKeys, SpaceAndEnterOnTheHeaderOrWithoutALineDoNothing) {
    W().ownGenerals.Append(General("甲"));
    Window().SetText(Control::DisplayBox, "原文");
    const int modes[] = {ListMode::Generals, ListMode::Players, ListMode::BattleActions, ListMode::ServerList,
                         ListMode::CoinShop, ListMode::EquipmentShop, ListMode::GarrisonPicker, ListMode::Talents,
                         ListMode::Arenas, ListMode::TaskOffice, ListMode::RiddleAnswers};
    for (int mode : modes) {
        W().listMode = mode;
        Lines({{"标题", 1}, {"1、甲", 1}}, 0);
        Press(vk::kSpace);
        Press(vk::kReturn);
        Window().ClearItems(Control::SelectionList);
        Press(vk::kSpace);
        Press(vk::kReturn);
        EXPECT_EQ(W().listMode, mode);
    }
    EXPECT_TRUE(Sounds().empty());
    EXPECT_EQ(Display(), "原文");
    EXPECT_TRUE(NothingSent());
}

TEST_F(SelectionKeys, SpaceOnAGeneralShowsTheGeneralOfTheLinesValue) {
    W().ownGenerals.Append(General("甲"));
    W().ownGenerals.Append(General("乙"));
    W().listMode = ListMode::Generals;
    Lines({{"标题"}, {"1、乙", 2}}, 1);
    Press(vk::kSpace);
    EXPECT_EQ(Display().rfind("乙：\r\n", 0), 0u);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"check"});
}

TEST_F(SelectionKeys, EnterOnAGeneralTakesTheLineOutsideAFightAndTheValueInOne) {
    W().ownGenerals.Append(General("甲"));
    W().ownGenerals.Append(General("乙"));
    W().ownGenerals[2].SetHp(90);
    W().ownGenerals[2].SetId(57);
    W().listMode = ListMode::Generals;
    // Outside a fight every general is listed in order: line 2 is general 2, whose roster id
    // the menu's lines keep.
    Lines({{"标题"}, {"1、甲", 1}, {"2、乙", 2}}, 2);
    Press(vk::kReturn);
    EXPECT_EQ(W().listMode, ListMode::GeneralActions);
    EXPECT_EQ(Window().ItemData(Control::SelectionList, 1), W().ownGenerals[2].GetId());
    EXPECT_EQ(Sounds().back(), "list");
    // In a fight only some are listed: line 1 carries general 2.
    W().localPlayer.state = 5;
    W().listMode = ListMode::Generals;
    Lines({{"标题"}, {"1、乙", 2}}, 1);
    // Here the line value 2, not the line position 1, chooses the general who becomes ownFighter.
    Press(vk::kReturn);
    EXPECT_EQ(W().ownFighter.GetName(), "乙");
}

// The first space sends a record request for the line's value 12 and sets busy to 2. A second
// space while busy plays "busy" and sends nothing.
TEST_F(SelectionKeys, SpaceOnAPlayerAsksHisClientForHisRecordOncePerBusySpell) {
    W().listMode = ListMode::Players;
    Lines({{"标题"}, {"甲@许昌", 12}}, 1);
    Press(vk::kSpace);
    EXPECT_EQ(Sent(), "kk     7    12aa");
    EXPECT_EQ(W().localPlayer.busy, 2);
    Press(vk::kSpace);
    EXPECT_EQ(Sounds().back(), "busy");
    EXPECT_TRUE(NothingSent());
}

TEST_F(SelectionKeys, SpaceOnTheSameGarrisonLineTwiceRestoresIt) {
    // Each picker line holds its general's roster id.
    for (int id = 1; id <= 2; ++id) {
        GameEntity general = General(id == 1 ? "甲" : "乙");
        general.SetId(id);
        W().ownGenerals.Append(general);
    }
    W().listMode = ListMode::GarrisonPicker;
    Lines({{"标题"}, {"1. 甲", 1}, {"2. 乙", 2}}, 2);
    Press(vk::kSpace);
    EXPECT_EQ(Window().ItemData(Control::SelectionList, 2), 1002);
    Press(vk::kSpace);
    EXPECT_EQ(Window().State(Control::SelectionList).items,
              (std::vector<ListItem>{{"标题"}, {"1. 甲", 1}, {"2. 乙", 2}}));
    EXPECT_EQ(Window().Current(Control::SelectionList), 2);
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"choose", "cancel"}));
}

// Everything up to and including the colon after the title and area is dropped. A line with
// nothing after the colon, or shorter than the title, gives an empty address.
TEST_F(SelectionKeys, ServerLinesLoseTheirTitleAndAreaPrefix) {
    struct Case {
        std::string line, address;
    } cases[] = {
        {"列城烽烟07区：1.2.3.4", "1.2.3.4"},
        {"列城烽烟12区：host.example:19820", "host.example:19820"},
        {"列城烽烟07区：", ""},
        {"短", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(ServerAddressOfLine(c.line, "列城烽烟"), c.address) << c.line;
}

// None of these cases may taunt: Ctrl and Shift together, Alt, state 5 with Ctrl, state 1 with no
// modifier, or state 0 with Shift.
TEST_F(SelectionKeys, TauntKeysNeedCtrlOrShiftAloneInAPlayerDuel) {
    W().listMode = ListMode::BattleActions;
    struct Case {
        int state, modifiers, key;
    } cases[] = {{1, kModCtrl | kModShift, '1'}, {1, kModAlt, '1'}, {5, kModCtrl, '1'}, {1, 0, '1'}, {0, kModShift, '5'}};
    for (const Case& c : cases) {
        W().localPlayer.state = c.state;
        Press(c.key, c.modifiers);
    }
    EXPECT_TRUE(Sounds().empty());
    EXPECT_TRUE(NothingSent());
}

// On a client, Escape turns the stance from state 0 to 2 only when there is a general and no turn
// is in progress. On the server instance, Escape always hides the window behind a tray icon,
// whatever the state.
TEST_F(SelectionKeys, EscapeByInstanceAndState) {
    struct Case {
        bool server;
        int generals, state, mode;
        bool hidden;
        int stateAfter;
    } cases[] = {
        {false, 0, 0, ListMode::Generals, false, 0},            // no general yet: nothing
        {false, 1, 0, ListMode::Generals, false, 2},            // the stance turns
        {false, 1, 1, ListMode::BattleActions, false, 1},       // a turn's moves: nothing here
        {true, 0, 0, ListMode::Proclamations, true, 0},         // a server always hides
        {true, 1, 1, ListMode::BattleActions, true, 1},
    };
    for (const Case& c : cases) {
        // Each case restores the window and removes the tray icon, so the hiding seen belongs to
        // that case alone.
        Window().SetWindowVisible(true);
        Window().RemoveTrayIcon();
        W().serverState.hostName = c.server ? "主机" : "";
        W().ownGenerals.Clear();
        for (int i = 0; i < c.generals; ++i) W().ownGenerals.Append(General("甲"));
        W().localPlayer.state = c.state;
        // Busy is cleared each time, so no earlier case can leave the client refusing the key.
        W().localPlayer.busy = 0;
        W().listMode = c.mode;
        Press(vk::kEscape);
        EXPECT_EQ(Window().WindowVisible(), !c.hidden) << c.server << c.generals << c.state;
        EXPECT_EQ(Window().TrayIconShown(), c.hidden);
        EXPECT_EQ(W().localPlayer.state, c.stateAfter);
        if (c.hidden) { EXPECT_EQ(Window().TrayTip(), "点此显示列城烽烟界面。"); }
    }
    EXPECT_EQ(Sent(), "mm     7dd2");  // the one stance change
    // Escape with Shift held sends nothing.
    Press(vk::kEscape, kModShift);
    EXPECT_TRUE(NothingSent());
}

}  // namespace
}  // namespace lc::testing
