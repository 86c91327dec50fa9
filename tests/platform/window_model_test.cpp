/*
 * Exercises WindowModel, a model of the main window held in memory: named controls, a flat menu
 * tree with enabled, checked, visible and caption state, lists with a current row, edit boxes with
 * text, caret and trimmed history, focus, tray icon and closing. Setters stand for the game and
 * the User* calls for the person; only the person's actions, and only those the window would let
 * through, fire the events in window.events. Recorder turns those events into vectors, and a
 * change listener receives one WindowChange per aspect, marked with who made it. A runtime error
 * raised inside a handler goes to the fatal-exit hook rather than out of the call.
 */
#include "platform/window_model.h"

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <tuple>

#include "platform/runtime_error.h"

namespace lc {
namespace {

TEST(WindowModel, ControlsHaveTheirNames) {
    EXPECT_EQ(ControlName(Control::InputBox), "输入编辑框");
    EXPECT_EQ(ControlName(Control::DisplayBox), "显示编辑框");
    EXPECT_EQ(ControlName(Control::MoveList), "移动列表框");
    EXPECT_EQ(ControlName(Control::SelectionList), "选择列表框");
    // FindControl inverts ControlName for every entry of kAllControls; a name that belongs to no
    // control gives nullopt rather than a default control.
    for (Control control : kAllControls) EXPECT_EQ(FindControl(ControlName(control)), control);
    EXPECT_EQ(FindControl("窗口"), std::nullopt);
}

TEST(WindowModel, MenusStartInTheWindowsInitialState) {
    WindowModel window;
    struct Row {
        const char* caption;
        bool enabled, checked, visible;
    };
    const Row rows[] = {
        {"停止(&P)", true, false, true},
        {"自动接受公聊(&M)", true, true, true},
        {"新游戏(&N)", true, false, false},
        {"编辑表情(&F)", true, false, false},
        {"测试游戏", true, false, false},
        {"另存游戏(&A)", false, false, false},
        {"文件(&F)", true, false, true},
        {"帮助(&H)", true, false, true},
        {"退出游戏(&X)", true, false, true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.caption);
        // Each flag is looked up by its exact caption, the accelerator mark included.
        EXPECT_EQ(window.MenuEnabled(row.caption), row.enabled);
        EXPECT_EQ(window.MenuChecked(row.caption), row.checked);
        EXPECT_EQ(window.MenuVisible(row.caption), row.visible);
    }
    // Only the two ticked-or-not items carry a check mark at all.
    int checkable = 0;
    for (const MenuItem& item : window.Menus()) checkable += item.checkable;
    EXPECT_EQ(checkable, 2);
}

TEST(WindowModel, MenuTreeHasTheBarOrderAndNesting) {
    WindowModel window;
    const auto& menus = window.Menus();
    // The tree is one vector in display order; parent is an index into that same vector and is
    // negative for the entries on the bar itself.
    ASSERT_EQ(menus.size(), 37u);
    std::vector<std::string> bar;
    for (const MenuItem& item : menus)
        if (item.parent < 0) bar.push_back(item.caption);
    EXPECT_EQ(bar, (std::vector<std::string>{"文件(&F)", "互动(&D)", "查看(&V)", "设置(&S)", "帮助(&H)"}));
    const MenuItem& stop = menus[window.MenuIndex("停止(&P)")];
    ASSERT_EQ(menus[stop.parent].caption, "游戏音乐(&M)");
    EXPECT_EQ(menus[menus[stop.parent].parent].caption, "设置(&S)");
    EXPECT_EQ(menus[menus[window.MenuIndex("测试游戏")].parent].caption, "帮助(&H)");
    EXPECT_EQ(menus[menus[window.MenuIndex("领取/提交任务(&T)")].parent].caption, "互动(&D)");
    // The web shop stands between the site's home page and the about box.
    EXPECT_EQ(window.MenuIndex("声弈网商店(&W)"), window.MenuIndex("声弈网首页(&L)") + 1);
    EXPECT_EQ(window.MenuIndex("关于(&A)"), window.MenuIndex("声弈网商店(&W)") + 1);
    // Every caption is unique, since MenuIndex of each caption returns its own position; a
    // duplicate would make the first copy win.
    for (size_t i = 0; i < menus.size(); ++i) EXPECT_EQ(window.MenuIndex(menus[i].caption), static_cast<int>(i));
}

// Attach assigns each handler outright, so it replaces whatever the window had; the Recorder must
// outlive the window's use of them, since the lambdas hold this.
struct Recorder {
    std::vector<std::tuple<Control, int, int>> keys;
    std::vector<std::pair<Control, int>> selections;
    std::vector<std::string> commands;
    std::vector<int> trayKinds;

    void Attach(WindowModel& window) {
        window.events.keyPressed = [this](Control c, int key, int mods) { keys.emplace_back(c, key, mods); };
        window.events.selected = [this](Control c, int row) { selections.emplace_back(c, row); };
        window.events.menuChosen = [this](const std::string& caption) { commands.push_back(caption); };
        window.events.tray = [this](int kind) { trayKinds.push_back(kind); };
    }
};

// ChooseMenu reports an item to menuChosen only when it is a leaf, visible, enabled and under
// enabled parents; it returns whether the command went out.
TEST(WindowModel, MenuCommandReachesTheGameOnlyWhenThePersonCanReachIt) {
    WindowModel window;
    Recorder recorder;
    recorder.Attach(window);
    EXPECT_TRUE(window.ChooseMenu("退出游戏(&X)"));
    EXPECT_FALSE(window.ChooseMenu("测试游戏"));       // hidden
    EXPECT_FALSE(window.ChooseMenu("另存游戏(&A)"));   // hidden and disabled
    EXPECT_FALSE(window.ChooseMenu("游戏音乐(&M)"));   // opens its submenu only
    window.SetMenuEnabled("设置(&S)", false);
    EXPECT_FALSE(window.ChooseMenu("停止(&P)"));       // under a disabled menu
    window.SetMenuEnabled("设置(&S)", true);
    EXPECT_TRUE(window.ChooseMenu("停止(&P)"));
    window.SetMenuVisible("测试游戏", true);
    EXPECT_TRUE(window.ChooseMenu("测试游戏"));
    // Renaming takes effect in place: the command is reported under its new caption, and the old
    // caption no longer resolves.
    window.SetMenuCaption("建立服务器(&S)", "查看/修改服务器参数(&S)");
    EXPECT_TRUE(window.ChooseMenu("查看/修改服务器参数(&S)"));
    EXPECT_EQ(window.MenuIndex("建立服务器(&S)"), -1);
    EXPECT_EQ(recorder.commands,
              (std::vector<std::string>{"退出游戏(&X)", "停止(&P)", "测试游戏", "查看/修改服务器参数(&S)"}));
    // An unknown caption is a programming error and throws; matching is exact, so a caption
    // without its "(&P)" mark, or with a different mark, is unknown.
    EXPECT_THROW(window.ChooseMenu("停止"), std::invalid_argument);
    EXPECT_THROW(window.SetMenuChecked("停止(P)", true), std::invalid_argument);
}

TEST(WindowModel, KeysReachOnlyAnEnabledVisibleControlOfAShownWindow) {
    WindowModel window;
    Recorder recorder;
    recorder.Attach(window);
    // The key and the modifier mask reach keyPressed unchanged; the recorded tuples below show
    // these keys as 38 and 36, Ctrl alone as 1 and Ctrl with Shift as 3.
    EXPECT_TRUE(window.PressKey(Control::MoveList, vk::kUp, kModCtrl));
    EXPECT_TRUE(window.PressKey(Control::DisplayBox, vk::kHome, kModCtrl | kModShift));
    window.SetEnabled(Control::InputBox, false);
    EXPECT_FALSE(window.PressKey(Control::InputBox, vk::kReturn));
    window.SetVisible(Control::SelectionList, false);
    EXPECT_FALSE(window.PressKey(Control::SelectionList, vk::kSpace));
    // Hiding the whole window blocks keys even to a control that is itself enabled and visible.
    window.SetWindowVisible(false);
    EXPECT_FALSE(window.PressKey(Control::DisplayBox, vk::kEscape));
    ASSERT_EQ(recorder.keys.size(), 2u);
    EXPECT_EQ(recorder.keys[0], std::make_tuple(Control::MoveList, 38, 1));
    EXPECT_EQ(recorder.keys[1], std::make_tuple(Control::DisplayBox, 36, 3));
}

TEST(WindowModel, FocusMovesOnPurposeAndLeavesADisabledControl) {
    WindowModel window;
    Recorder recorder;
    recorder.Attach(window);
    // PressKeyInFocus returns false and fires nothing while no control holds the focus.
    EXPECT_FALSE(window.PressKeyInFocus(vk::kReturn));   // nothing has the focus yet
    EXPECT_TRUE(window.SetFocus(Control::SelectionList));
    EXPECT_TRUE(window.PressKeyInFocus(vk::kReturn));
    window.SetEnabled(Control::DisplayBox, false);
    // A disabled control cannot take the focus, and the failed call leaves the focus where it was.
    EXPECT_FALSE(window.SetFocus(Control::DisplayBox));
    EXPECT_EQ(window.Focus(), Control::SelectionList);
    // Disabling the focused control clears the focus rather than passing it to another control.
    window.SetEnabled(Control::SelectionList, false);
    EXPECT_EQ(window.Focus(), std::nullopt);
    // UserFocused is the person's own move and is granted directly.
    window.UserFocused(Control::InputBox);
    EXPECT_EQ(window.Focus(), Control::InputBox);
    ASSERT_EQ(recorder.keys.size(), 1u);
    EXPECT_EQ(std::get<0>(recorder.keys[0]), Control::SelectionList);
}

// A list's current row is -1 only while the list is empty; adding the first item makes row 0
// current, and requests outside the rows are ignored.
TEST(WindowModel, ListKeepsACurrentRowWhileItHoldsItems) {
    WindowModel window;
    const Control list = Control::SelectionList;
    EXPECT_EQ(window.Current(list), -1);
    EXPECT_EQ(window.AddItem(list, "请选择：", 0), 0);
    EXPECT_EQ(window.Current(list), 0);
    window.AddItem(list, "关羽", 7);
    window.AddItem(list, "张飞", 9);
    window.SetCurrent(list, 2);
    window.SetCurrent(list, 5);    // outside: ignored
    window.SetCurrent(list, -1);   // a non-empty list keeps its row
    EXPECT_EQ(window.Current(list), 2);
    window.RemoveItem(list, 2);    // the current last row goes: the new last row is current
    EXPECT_EQ(window.Current(list), 1);
    window.RemoveItem(list, 0);    // a row above the current one goes: the same item stays current
    EXPECT_EQ(window.Current(list), 0);
    EXPECT_EQ(window.ItemText(list, 0), "关羽");
    EXPECT_EQ(window.ItemData(list, 0), 7);
    // Reads outside the rows fall back to empty text and data 0 instead of failing.
    EXPECT_EQ(window.ItemText(list, 3), "");
    EXPECT_EQ(window.ItemData(list, -1), 0);
    window.SetItemText(list, 9, "x");   // outside: ignored
    window.RemoveItem(list, 0);
    EXPECT_EQ(window.Current(list), -1);
    // SetItems takes the row to make current; with one item and row 4 asked, row 0, the only row,
    // is current.
    window.SetItems(list, {{"a", 1}, {"b", 2}, {"c", 3}}, 2);
    EXPECT_EQ(window.Current(list), 2);
    window.SetItems(list, {{"a", 1}}, 4);
    EXPECT_EQ(window.Current(list), 0);
    window.ClearItems(list);
    EXPECT_EQ(window.ItemCount(list), 0);
    EXPECT_EQ(window.Current(list), -1);
}

// Only the person's selection fires selected, and only when it moves the current row to another
// row inside the list.
TEST(WindowModel, SelectedEventFollowsThePersonNotTheGame) {
    WindowModel window;
    Recorder recorder;
    recorder.Attach(window);
    window.SetItems(Control::MoveList, {{"襄阳", 53}, {"江陵", 52}});
    window.SetCurrent(Control::MoveList, 1);   // the game: no event
    window.UserSelected(Control::MoveList, 1);   // no change: no event
    window.UserSelected(Control::MoveList, 0);
    window.UserSelected(Control::MoveList, 7);   // outside: ignored
    ASSERT_EQ(recorder.selections.size(), 1u);
    EXPECT_EQ(recorder.selections[0], std::make_pair(Control::MoveList, 0));
    EXPECT_EQ(window.Current(Control::MoveList), 0);
}

// With narrow literals as GBK bytes the text is a, b, 列 at 2-3, CR at 4, LF at 5 and 城 at 6-7,
// eight bytes in all.
TEST(WindowModel, CaretNeverSplitsACharacterOrALineBreak) {
    WindowModel window;
    window.SetText(Control::DisplayBox, "ab列\r\n城");
    EXPECT_EQ(window.Caret(Control::DisplayBox), 0);
    struct Case {
        int asked, kept;
    };
    // A caret asked inside a character or between CR and LF falls back to the start of it: 3 gives
    // 2, 5 gives 4, 7 gives 6; out of range clamps to 0 or to the length, 8.
    for (Case c : {Case{-3, 0}, {2, 2}, {3, 2}, {4, 4}, {5, 4}, {6, 6}, {7, 6}, {8, 8}, {99, 8}}) {
        window.SetCaret(Control::DisplayBox, c.asked);
        EXPECT_EQ(window.Caret(Control::DisplayBox), c.kept) << c.asked;
    }
    window.SetCaret(Control::DisplayBox, 8);
    // A new text puts the caret back at the start.
    window.SetText(Control::DisplayBox, "新的");
    EXPECT_EQ(window.Caret(Control::DisplayBox), 0);
}

// A view keeps up with the display box by what is added alone: lines added below the text keep
// its serial, whichever call adds them; anything else is a new text.
TEST(WindowModel, LinesAddedBelowTheTextKeepItsSerialAndAnythingElseIsANewText) {
    WindowModel window;
    // textSerial changes for a new text and stays the same when lines are only added below; a view
    // compares it to decide between appending and redrawing.
    const auto serial = [&] { return window.State(Control::DisplayBox).textSerial; };
    window.SetText(Control::DisplayBox, "连接服务器成功！");
    window.SetCaret(Control::DisplayBox, 8);
    uint64_t last = serial();
    struct Case {
        const char* name;
        std::function<void()> change;
        bool added;
    };
    // Appending without a line break extends the last line, and setting the same text again adds
    // no line, so both count as new texts.
    const Case cases[] = {
        {"AppendALine", [&] { window.AppendText(Control::DisplayBox, "\r\nrival说：你好"); }, true},
        {"SetTheTextWithALineBelow", [&] { window.SetText(Control::DisplayBox, window.Text(Control::DisplayBox) + "\r\n列城"); }, true},
        {"AppendALoneLineFeed", [&] { window.AppendText(Control::DisplayBox, "\n烽烟"); }, true},
        {"AppendWithoutALineBreak", [&] { window.AppendText(Control::DisplayBox, "后缀"); }, false},
        {"TheSameTextAgain", [&] { window.SetText(Control::DisplayBox, window.Text(Control::DisplayBox)); }, false},
        {"AnotherText", [&] { window.SetText(Control::DisplayBox, "开始战斗！\r"); }, false},
        // A CR that ends the text and an LF that starts the addition make one line break.
        {"AnLfAfterACr", [&] { window.AppendText(Control::DisplayBox, "\n你派刘表出战！"); }, false},
        {"TheEmptyTextAndALine", [&] { window.SetText(Control::DisplayBox, ""), window.AppendText(Control::DisplayBox, "\r\n一"); }, false},
    };
    for (const Case& c : cases) {
        const std::string before = window.Text(Control::DisplayBox);
        c.change();
        EXPECT_EQ(serial() == last, c.added) << c.name;
        // Any change, added lines included, leaves the caret at 0.
        EXPECT_EQ(window.Caret(Control::DisplayBox), 0) << c.name;
        last = serial();
    }
    EXPECT_EQ(window.Text(Control::DisplayBox), "\r\n一");
    // The player's typing is a new text of the input box.
    const uint64_t input = window.State(Control::InputBox).textSerial;
    // The last argument is the caret after typing: the two characters take four bytes, so it
    // stands at their end.
    window.UserTyped(Control::InputBox, "你好", 4);
    EXPECT_NE(window.State(Control::InputBox).textSerial, input);
}

// A long session's box keeps its newest lines within what it keeps: the oldest whole lines go, a
// quarter at a time, and the box counts what went; one line is never cut.
TEST(WindowModel, ABoxPastWhatItKeepsLosesItsOldestLines) {
    WindowModel window;
    const ControlState& box = window.State(Control::DisplayBox);
    const std::string line(98, 'x');
    // Each line is a digit and 98 x's, 99 bytes; every appended one brings a CR LF before it, 101
    // bytes, so n appends make 101 times (n + 1), less 2.
    window.SetText(Control::DisplayBox, "0" + line);
    const uint64_t serial = box.textSerial;
    int added = 0;
    while (box.droppedBytes == 0) {
        window.AppendText(Control::DisplayBox, "\r\n" + std::to_string(++added % 10) + line);
        // No append leaves the box above kTextKept.
        ASSERT_LE(box.text.size(), WindowModel::kTextKept);
    }
    EXPECT_EQ(box.textSerial, serial);
    // Trimming removes whole lines, each with its break, until the text is at most three quarters
    // of kTextKept; it stops within one 101-byte line of that mark.
    EXPECT_LE(box.text.size(), WindowModel::kTextKept / 4 * 3);
    EXPECT_GT(box.text.size(), WindowModel::kTextKept / 4 * 3 - 101);
    EXPECT_EQ(box.droppedBytes % 101, 0u);
    EXPECT_EQ(box.droppedBreaks, box.droppedBytes / 101);
    EXPECT_EQ(box.droppedBytes + box.text.size(), 101u * (added + 1) - 2);
    EXPECT_TRUE(box.text.ends_with("\r\n" + std::to_string(added % 10) + line));
    // Line k begins with the digit k mod 10, so after droppedBreaks lines have gone, the first one
    // left begins with droppedBreaks mod 10.
    EXPECT_EQ(box.text.substr(0, 1), std::to_string((box.droppedBreaks) % 10));

    // Lines set below the text count as added too.
    const uint64_t dropped = box.droppedBytes;
    // Text set as the old text plus a line below counts as an addition: the serial holds and the
    // same trimming applies.
    window.SetText(Control::DisplayBox, box.text + "\r\n" + std::string(WindowModel::kTextKept / 2, 'y'));
    EXPECT_EQ(box.textSerial, serial);
    EXPECT_GT(box.droppedBytes, dropped);
    EXPECT_LE(box.text.size(), WindowModel::kTextKept / 4 * 3);

    // One line longer than the box keeps stays whole, and a new text starts the counts again.
    window.SetText(Control::DisplayBox, std::string(WindowModel::kTextKept + 10, 'z'));
    EXPECT_EQ(box.text.size(), WindowModel::kTextKept + 10);
    EXPECT_EQ(box.droppedBytes, 0u);
    EXPECT_EQ(box.droppedBreaks, 0u);
}

TEST(WindowModel, TypingChangesTheInputBoxButNotTheReadOnlyDisplay) {
    WindowModel window;
    window.SetText(Control::DisplayBox, "游戏加载完毕！");
    window.UserTyped(Control::InputBox, "你好", 4);
    // The display box is read-only, so the person's typing into it is ignored.
    window.UserTyped(Control::DisplayBox, "x", 1);
    EXPECT_EQ(window.Text(Control::InputBox), "你好");
    EXPECT_EQ(window.Caret(Control::InputBox), 4);
    EXPECT_EQ(window.Text(Control::DisplayBox), "游戏加载完毕！");
}

TEST(WindowModel, WrongKindOfControlIsAProgrammingError) {
    WindowModel window;
    // Calling a list operation on an edit box, or the reverse, throws invalid_argument.
    EXPECT_THROW(window.SetText(Control::SelectionList, "x"), std::invalid_argument);
    EXPECT_THROW(window.AddItem(Control::DisplayBox, "x"), std::invalid_argument);
    EXPECT_THROW(window.Current(Control::InputBox), std::invalid_argument);
}

TEST(WindowModel, CloseQueryKeepsTheWindowOrDestroysIt) {
    WindowModel window;
    int asked = 0;
    bool answer = false;
    window.events.canClose = [&] {
        ++asked;
        return answer;
    };
    // RequestClose asks canClose: false keeps the window and returns false, true destroys it.
    EXPECT_FALSE(window.RequestClose());
    EXPECT_FALSE(window.Destroyed());
    answer = true;
    EXPECT_TRUE(window.RequestClose());
    EXPECT_TRUE(window.Destroyed());
    // Once destroyed, the window answers true without asking again and refuses menus and keys.
    EXPECT_TRUE(window.RequestClose());   // already gone: not asked again
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(window.ChooseMenu("关于(&A)"));
    EXPECT_FALSE(window.PressKey(Control::DisplayBox, vk::kReturn));
}

TEST(WindowModel, QuitDestroysWithoutTheQuery) {
    WindowModel window;
    bool asked = false;
    window.events.canClose = [&] { return asked = true; };
    // Destroy ends the window without consulting canClose.
    window.Destroy();
    EXPECT_TRUE(window.Destroyed());
    EXPECT_FALSE(asked);
}

TEST(WindowModel, TrayEventsComeOnlyFromAShownTrayIcon) {
    WindowModel window;
    Recorder recorder;
    recorder.Attach(window);
    // Tray activation fires only while the icon is shown; hiding the window does not stop it, and
    // before ShowTrayIcon or after RemoveTrayIcon it is ignored.
    window.TrayActivated(1);
    window.ShowTrayIcon("点此显示列城烽烟界面。");
    window.SetWindowVisible(false);
    window.TrayActivated(2);
    window.RemoveTrayIcon();
    window.TrayActivated(1);
    EXPECT_EQ(recorder.trayKinds, std::vector<int>{2});
}

TEST(WindowModel, ChangesTellTheViewWhatChangedAndWhoChangedIt) {
    WindowModel window;
    std::vector<WindowChange> changes;
    window.AddChangeListener([&](const WindowChange& change) { changes.push_back(change); });
    using A = WindowChange::Aspect;
    window.SetFocus(Control::DisplayBox);
    // Disabling the focused control first reports the lost focus, then the enabled change: two
    // changes from one call.
    window.SetEnabled(Control::DisplayBox, false);   // drops the focus first
    window.SetMenuChecked("自动接受公聊(&M)", false);
    window.AddItem(Control::SelectionList, "a");
    window.AddItem(Control::SelectionList, "b");
    window.UserSelected(Control::SelectionList, 1);
    window.UserTyped(Control::InputBox, "x", 1);
    window.SetCaption("列城烽烟(V1.82");
    // Nine changes for eight calls means each other call here reports exactly one, even the first
    // AddItem, which also makes row 0 current, and the typing, which also moves the caret.
    ASSERT_EQ(changes.size(), 9u);
    EXPECT_EQ(changes[0].aspect, A::Focus);
    EXPECT_EQ(changes[1].aspect, A::Focus);
    EXPECT_EQ(changes[2].aspect, A::Enabled);
    EXPECT_EQ(changes[2].control, Control::DisplayBox);
    EXPECT_EQ(changes[3].aspect, A::Menu);
    EXPECT_EQ(changes[3].menu, window.MenuIndex("自动接受公聊(&M)"));
    EXPECT_EQ(changes[5].aspect, A::Items);
    EXPECT_FALSE(changes[5].byUser);
    EXPECT_EQ(changes[6].aspect, A::Current);
    EXPECT_TRUE(changes[6].byUser);
    EXPECT_EQ(changes[7].aspect, A::Text);
    EXPECT_TRUE(changes[7].byUser);
    EXPECT_EQ(changes[8].aspect, A::Caption);
}

TEST(WindowModel, FatalErrorInAHandlerGoesToTheFatalHandler) {
    std::vector<int> codes;
    SetFatalExit([&](int code, const std::string&) { codes.push_back(code); });
    WindowModel window;
    // Both handlers raise a runtime error; with SetFatalExit installed, each error's code reaches
    // the hook and the call returns instead of propagating.
    window.events.keyPressed = [](Control, int, int) { RaiseIndexError(5, 4); };
    window.events.canClose = []() -> bool { RaiseDivisionByZero(); };
    // The key was still delivered, so PressKey returns true; the failed close query counts as a
    // refusal and keeps the window.
    EXPECT_TRUE(window.PressKey(Control::DisplayBox, vk::kReturn));
    EXPECT_FALSE(window.RequestClose());
    EXPECT_EQ(codes, (std::vector<int>{kErrorIndexOutOfRange, kErrorDivisionByZero}));
    // Clearing the hook stops it from reaching later tests through the captured local vector.
    SetFatalExit(nullptr);
}

}  // namespace
}  // namespace lc
