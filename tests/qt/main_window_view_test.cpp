#include "platform/qt/main_window_view.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QKeySequence>
#include <QMenuBar>
#include <QPointer>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextEdit>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <tuple>

#include "platform/qt/qt_dialogs.h"
#include "platform/qt/qt_text.h"
#include "platform/text.h"

namespace lc {
namespace {

// Game texts are GBK; this test is written in UTF-8 like the view.
std::string Gbk(const char* utf8) { return Utf8ToGbk(utf8); }

class MainWindowViewTest : public testing::Test {
protected:
    void SetUp() override {
        model.events.keyPressed = [this](Control c, int key, int mods) {
            keys.emplace_back(c, key, mods);
            if (onKey) onKey(c, key, mods);
        };
        model.events.selected = [this](Control c, int row) { selections.emplace_back(c, row); };
        model.events.menuChosen = [this](const std::string& caption) {
            commands.push_back(caption);
            if (onMenu) onMenu(caption);
        };
        view = std::make_unique<MainWindowView>(model);
        view->show();
        QApplication::setActiveWindow(view.get());
        ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    }

    void Settle() {
        view->MirrorNow();
        QCoreApplication::processEvents();
    }
    QTextEdit* Edit(Control c) const { return static_cast<QTextEdit*>(view->ControlWidget(c)); }
    QListWidget* List(Control c) const { return static_cast<QListWidget*>(view->ControlWidget(c)); }
    QAction* Menu(const char* caption) const { return view->MenuAction(model.MenuIndex(Gbk(caption))); }
    // What the status bar shows: the notices for the screen reader, or the latest message.
    QStringList Notices() const {
        QStringList shown;
        for (QLabel* label : view->statusBar()->findChildren<QLabel*>())
            if (label->isVisible()) shown << label->text();
        return shown;
    }
    // How many notices have come into view for the screen reader so far.
    int NoticesTold() const {
        int told = 0;
        for (QLabel* label : view->statusBar()->findChildren<QLabel*>())
            told += QAccessible::queryAccessibleInterface(label)->role() == QAccessible::Notification;
        return told;
    }
    // A real key press to whatever widget has the keyboard.
    void Press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QWidget* target = QApplication::focusWidget();
        ASSERT_NE(target, nullptr);
        QTest::keyClick(target, key, modifiers);
        Settle();
    }

    WindowModel model;
    std::unique_ptr<MainWindowView> view;
    std::vector<std::tuple<Control, int, int>> keys;
    std::vector<std::pair<Control, int>> selections;
    std::vector<std::string> commands;
    std::function<void(Control, int, int)> onKey;
    std::function<void(const std::string&)> onMenu;
};

TEST_F(MainWindowViewTest, ShowsTheCaptionAndNamedControls) {
    model.SetCaption(Gbk("列城烽烟(V1.82"));
    Settle();
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(view->windowTitle(), QString::fromUtf8("列城烽烟(V1.82"));
    const char* names[] = {"输入编辑框", "显示编辑框", "移动列表框", "选择列表框"};
    for (Control control : kAllControls) {
        const QString name = QString::fromUtf8(names[static_cast<int>(control)]);
        QWidget* widget = view->ControlWidget(control);
        EXPECT_EQ(view->findChild<QWidget*>(name), widget);
        QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(widget);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->text(QAccessible::Name), name);
    }
}

TEST_F(MainWindowViewTest, DisplayBoxIsReadOnlyButKeepsACaret) {
    QTextEdit* display = Edit(Control::DisplayBox);
    EXPECT_TRUE(display->isReadOnly());
    EXPECT_TRUE(display->textInteractionFlags() & Qt::TextSelectableByKeyboard);
    model.SetText(Control::DisplayBox, Gbk("游戏加载完毕！"));
    model.SetFocus(Control::DisplayBox);
    Settle();
    Press(Qt::Key_A);
    Press(Qt::Key_Return);
    // The text, and the empty line below it where the caret rests.
    EXPECT_EQ(display->toPlainText(), QString::fromUtf8("游戏加载完毕！\n"));
    Press(Qt::Key_Up);
    Press(Qt::Key_End);
    EXPECT_EQ(display->textCursor().position(), 7);
    EXPECT_EQ(model.Caret(Control::DisplayBox), 14);
}

TEST_F(MainWindowViewTest, RealKeyPressesReachTheModelAsCodesAndModifierSums) {
    struct Case {
        Control control;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        int code, sum;
    };
    const Case cases[] = {
        {Control::DisplayBox, Qt::Key_Return, Qt::NoModifier, 13, 0},
        {Control::DisplayBox, Qt::Key_End, Qt::ControlModifier, 35, 1},
        {Control::DisplayBox, Qt::Key_PageDown, Qt::NoModifier, 34, 0},
        {Control::DisplayBox, Qt::Key_F1, Qt::NoModifier, 112, 0},
        {Control::InputBox, Qt::Key_Return, Qt::NoModifier, 13, 0},
        {Control::InputBox, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier, 36, 3},
        {Control::MoveList, Qt::Key_Up, Qt::ControlModifier, 38, 1},
        {Control::MoveList, Qt::Key_Delete, Qt::NoModifier, 46, 0},
        {Control::SelectionList, Qt::Key_Space, Qt::NoModifier, 32, 0},
        {Control::SelectionList, Qt::Key_3, Qt::ShiftModifier, 51, 2},
        {Control::SelectionList, Qt::Key_Escape, Qt::NoModifier, 27, 0},
        {Control::SelectionList, Qt::Key_9, Qt::AltModifier, 57, 4},
    };
    for (const Case& c : cases) {
        keys.clear();
        ASSERT_TRUE(model.SetFocus(c.control));
        Settle();
        ASSERT_EQ(QApplication::focusWidget(), view->ControlWidget(c.control));
        Press(c.key, c.modifiers);
        // The modifier keys come first, each a key of its own (Ctrl 17, Shift 16, Alt 18).
        ASSERT_FALSE(keys.empty());
        for (size_t i = 0; i + 1 < keys.size(); ++i) EXPECT_GE(std::get<1>(keys[i]), vk::kShift);
        for (size_t i = 0; i + 1 < keys.size(); ++i) EXPECT_LE(std::get<1>(keys[i]), vk::kMenu);
        EXPECT_EQ(keys.back(), std::make_tuple(c.control, c.code, c.sum)) << c.key;
    }
    // The input box is one line: Enter never made a line break.
    EXPECT_EQ(Edit(Control::InputBox)->toPlainText(), QString());
}

TEST_F(MainWindowViewTest, FocusMovesOnPurposeBetweenTheControls) {
    for (Control control : kAllControls) {
        model.SetFocus(control);
        Settle();
        EXPECT_EQ(QApplication::focusWidget(), view->ControlWidget(control));
    }
    // The person tabs from the input box to the display box; the model learns it.
    model.SetFocus(Control::InputBox);
    Settle();
    Press(Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), view->ControlWidget(Control::DisplayBox));
    EXPECT_EQ(model.Focus(), Control::DisplayBox);
    // Disabling the focused control leaves the keyboard with no control, not with a neighbour.
    model.SetEnabled(Control::DisplayBox, false);
    Settle();
    EXPECT_FALSE(Edit(Control::DisplayBox)->isEnabled());
    EXPECT_EQ(model.Focus(), std::nullopt);
    for (Control control : kAllControls) EXPECT_NE(QApplication::focusWidget(), view->ControlWidget(control));
    keys.clear();
    model.SetEnabled(Control::DisplayBox, true);
    model.SetFocus(Control::DisplayBox);
    Settle();
    Press(Qt::Key_Space);
    ASSERT_EQ(keys.size(), 1u);
    EXPECT_EQ(std::get<0>(keys[0]), Control::DisplayBox);
}

TEST_F(MainWindowViewTest, MenuStatesFollowTheModel) {
    EXPECT_FALSE(Menu("新游戏(&N)")->isVisible());
    EXPECT_FALSE(Menu("编辑表情(&F)")->isVisible());
    EXPECT_FALSE(Menu("测试游戏")->isVisible());
    EXPECT_FALSE(Menu("另存游戏(&A)")->isVisible());
    EXPECT_FALSE(Menu("另存游戏(&A)")->isEnabled());
    EXPECT_TRUE(Menu("自动接受公聊(&M)")->isCheckable());
    EXPECT_TRUE(Menu("自动接受公聊(&M)")->isChecked());
    EXPECT_TRUE(Menu("停止(&P)")->isCheckable());
    EXPECT_FALSE(Menu("停止(&P)")->isChecked());
    EXPECT_EQ(Menu("文件(&F)")->text(), QString::fromUtf8("文件(&F)"));
    EXPECT_EQ(Menu("停止(&P)")->shortcut(), QKeySequence(Qt::Key_F9));
    EXPECT_EQ(Menu("用声弈币购买道具(&B)")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_B));
    EXPECT_TRUE(Menu("关于(&A)")->shortcut().isEmpty());

    model.SetMenuEnabled(Gbk("查看(&V)"), false);
    model.SetMenuChecked(Gbk("停止(&P)"), true);
    model.SetMenuVisible(Gbk("测试游戏"), true);
    model.SetMenuCaption(Gbk("建立服务器(&S)"), Gbk("查看/修改服务器参数(&S)"));
    Settle();
    EXPECT_FALSE(Menu("查看(&V)")->isEnabled());
    EXPECT_TRUE(Menu("停止(&P)")->isChecked());
    EXPECT_TRUE(Menu("测试游戏")->isVisible());
    EXPECT_EQ(Menu("查看/修改服务器参数(&S)")->text(), QString::fromUtf8("查看/修改服务器参数(&S)"));
}

TEST_F(MainWindowViewTest, ChosenMenuReachesTheGameWhichOwnsTheTick) {
    // The game toggles "自动接受公聊(&M)"; "停止(&P)" it leaves alone this time.
    onMenu = [this](const std::string& caption) {
        if (caption == Gbk("自动接受公聊(&M)")) model.SetMenuChecked(caption, !model.MenuChecked(caption));
    };
    Menu("自动接受公聊(&M)")->trigger();
    Menu("停止(&P)")->trigger();
    Settle();
    EXPECT_EQ(commands, (std::vector<std::string>{Gbk("自动接受公聊(&M)"), Gbk("停止(&P)")}));
    EXPECT_FALSE(Menu("自动接受公聊(&M)")->isChecked());
    EXPECT_FALSE(model.MenuChecked(Gbk("自动接受公聊(&M)")));
    EXPECT_FALSE(Menu("停止(&P)")->isChecked());
}

TEST_F(MainWindowViewTest, AltAloneOpensTheMenuBar) {
    model.SetFocus(Control::DisplayBox);
    Settle();
    QWidget* target = QApplication::focusWidget();
    QTest::keyPress(target, Qt::Key_Alt, Qt::AltModifier);
    QTest::keyRelease(target, Qt::Key_Alt, Qt::NoModifier);
    EXPECT_NE(view->menuBar()->activeAction(), nullptr);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
}

// While a screen reader runs, Qt holds each key until the reader has seen it, but the menu's
// shortcut acts at once: from a quick Alt+F the Alt press comes to the menu after it opened. The
// menu stays open, in either order of the chord's late keys; an Alt pressed later closes it.
TEST_F(MainWindowViewTest, AMenuOpenedWithAQuickChordStaysOpen) {
    struct Case {
        const char* name;
        bool latePress;   // false: held, the press came before the menu opened; only its release is late
    };
    for (const Case c : {Case{"Quick", true}, Case{"Held", false}}) {
        SCOPED_TRACE(c.name);
        model.SetFocus(Control::DisplayBox);
        Settle();
        QTest::keyPress(QApplication::focusWidget(), Qt::Key_F, Qt::AltModifier);
        QMenu* file = Menu("文件(&F)")->menu();
        ASSERT_TRUE(file->isVisible());
        // The held keys, as the accessibility bridge hands them on: posted, not spontaneous.
        const auto late = [&](QEvent::Type type, Qt::KeyboardModifiers modifiers) {
            QCoreApplication::postEvent(file, new QKeyEvent(type, Qt::Key_Alt, modifiers));
            QCoreApplication::processEvents();
        };
        if (c.latePress) late(QEvent::KeyPress, Qt::NoModifier);
        EXPECT_TRUE(file->isVisible()) << "the chord's own Alt closed the menu";
        late(QEvent::KeyRelease, Qt::AltModifier);
        EXPECT_TRUE(file->isVisible());
        QTest::keyClick(file, Qt::Key_Alt);
        EXPECT_FALSE(file->isVisible()) << "an Alt pressed in the open menu closes it";
        Settle();
    }
}

// Two items of a menu that share a letter, as the player meets them from the keyboard: the letter
// moves between those that are on, opening no submenu on the way, and Enter chooses; where only
// one of them is on, the letter chooses it; where none is, it does nothing.
TEST_F(MainWindowViewTest, ALetterSharedByTwoItemsMovesBetweenThoseThatAreOn) {
    model.SetFocus(Control::DisplayBox);
    Settle();
    const auto openMenu = [&](const char* caption, Qt::Key key) {
        QTest::keyClick(QApplication::focusWidget(), key, Qt::AltModifier);
        Settle();
        QMenu* menu = Menu(caption)->menu();
        EXPECT_TRUE(menu->isVisible()) << caption;
        return menu;
    };
    // "设置(&S)": "游戏音乐(&M)", a submenu, and "自动接受公聊(&M)".
    QMenu* settings = openMenu("设置(&S)", Qt::Key_S);
    QTest::keyClick(settings, Qt::Key_M);
    EXPECT_EQ(settings->activeAction(), Menu("游戏音乐(&M)"));
    EXPECT_FALSE(Menu("游戏音乐(&M)")->menu()->isVisible());
    QTest::keyClick(settings, Qt::Key_M);
    EXPECT_EQ(settings->activeAction(), Menu("自动接受公聊(&M)"));
    QTest::keyClick(settings, Qt::Key_M);
    EXPECT_EQ(settings->activeAction(), Menu("游戏音乐(&M)"));
    QTest::keyClick(settings, Qt::Key_M);
    QTest::keyClick(settings, Qt::Key_Return);
    Settle();
    EXPECT_EQ(commands, std::vector<std::string>{Gbk("自动接受公聊(&M)")});
    EXPECT_FALSE(settings->isVisible());

    // "查看(&V)" on the host, whose own items are off: "查看游戏公告(&M)" is the one of the two
    // that is on, and M chooses it.
    commands.clear();
    for (const char* item : {"查看玩家列表(&P)", "查看将士列表(&J)", "查看本次战绩(&H)", "查看/移动位置(&M)"})
        model.SetMenuEnabled(Gbk(item), false);
    Settle();
    QMenu* view = openMenu("查看(&V)", Qt::Key_V);
    QTest::keyClick(view, Qt::Key_M);
    Settle();
    EXPECT_EQ(commands, std::vector<std::string>{Gbk("查看游戏公告(&M)")});
    EXPECT_FALSE(view->isVisible());

    // Both off: the letter lands on neither.
    model.SetMenuEnabled(Gbk("查看游戏公告(&M)"), false);
    Settle();
    view = openMenu("查看(&V)", Qt::Key_V);
    QAction* before = view->activeAction();
    QTest::keyClick(view, Qt::Key_M);
    Settle();
    EXPECT_EQ(view->activeAction(), before);
    EXPECT_EQ(commands.size(), 1u);
    QTest::keyClick(view, Qt::Key_Escape);
}

TEST_F(MainWindowViewTest, ListsMirrorItemsAndReportThePersonsRow) {
    model.SetItems(Control::SelectionList, {{Gbk("请选择："), 0}, {Gbk("关羽"), 7}, {Gbk("张飞"), 9}}, 1);
    model.SetFocus(Control::SelectionList);
    Settle();
    QListWidget* list = List(Control::SelectionList);
    ASSERT_EQ(list->count(), 3);
    EXPECT_EQ(list->item(1)->text(), QString::fromUtf8("关羽"));
    EXPECT_EQ(list->item(2)->data(Qt::UserRole).toInt(), 9);
    EXPECT_EQ(list->currentRow(), 1);

    Press(Qt::Key_Down);
    EXPECT_EQ(model.Current(Control::SelectionList), 2);
    EXPECT_EQ(selections, (std::vector<std::pair<Control, int>>{{Control::SelectionList, 2}}));

    // Enter makes the game refill the list; the widget shows the new list at once.
    onKey = [this](Control c, int key, int) {
        if (c == Control::SelectionList && key == vk::kReturn)
            model.SetItems(Control::SelectionList, {{Gbk("新列表"), 0}, {Gbk("赵云"), 3}});
    };
    Press(Qt::Key_Return);
    ASSERT_EQ(list->count(), 2);
    EXPECT_EQ(list->item(1)->text(), QString::fromUtf8("赵云"));
    EXPECT_EQ(list->currentRow(), 0);
    model.ClearItems(Control::SelectionList);
    Settle();
    EXPECT_EQ(list->count(), 0);
}

// The screen reader reads a list's line when the list's current line is set anew while it has
// the focus: a line the player is on is told again only when it changes, or when he comes back.
TEST_F(MainWindowViewTest, ALineChangedElsewhereInTheListIsNotReadAgain) {
    model.SetItems(Control::SelectionList, {{Gbk("黄金500两"), 0}, {Gbk("1. 招贤纳士（50两黄金）"), 1},
                                            {Gbk("2. 治疗伤势（20两黄金）"), 2}}, 1);
    model.SetFocus(Control::SelectionList);
    Settle();
    QListWidget* list = List(Control::SelectionList);
    std::vector<int> toldRows;
    QObject::connect(list, &QListWidget::currentRowChanged, [&](int row) { toldRows.push_back(row); });

    // Enter on the line: the header's gold changes, the line stays.
    model.SetItemText(Control::SelectionList, 0, Gbk("黄金450两"));
    Settle();
    EXPECT_EQ(list->item(0)->text(), QString::fromUtf8("黄金450两"));
    EXPECT_EQ(list->currentRow(), 1);
    EXPECT_TRUE(toldRows.empty()) << "the line the player is on was set anew";

    // The same header again changes nothing.
    model.SetItemText(Control::SelectionList, 0, Gbk("黄金450两"));
    Settle();
    EXPECT_TRUE(toldRows.empty());

    // A line that changes under the player, or a list anew (the same one too), is told.
    model.SetItemText(Control::SelectionList, 1, Gbk("1. 招贤纳士（60两黄金）"));
    Settle();
    ASSERT_FALSE(toldRows.empty());
    EXPECT_EQ(toldRows.back(), 1);
    EXPECT_EQ(list->item(1)->text(), QString::fromUtf8("1. 招贤纳士（60两黄金）"));
    toldRows.clear();
    model.SetItems(Control::SelectionList, {{Gbk("共有1名将领"), 0}, {Gbk("1、刘备"), 1}});
    Settle();
    ASSERT_FALSE(toldRows.empty());
    EXPECT_EQ(toldRows.back(), 0);
    EXPECT_EQ(list->count(), 2);
    toldRows.clear();
    model.SetItems(Control::SelectionList, {{Gbk("共有1名将领"), 0}, {Gbk("1、刘备"), 1}});
    Settle();
    EXPECT_FALSE(toldRows.empty()) << "the same list again is told again";
}

TEST_F(MainWindowViewTest, TypingFillsTheInputBoxAndTheGameEmptiesIt) {
    std::string sent;
    onKey = [&](Control c, int key, int mods) {
        if (c == Control::InputBox && key == vk::kReturn && mods == 0) {
            sent = model.Text(Control::InputBox);
            model.SetText(Control::InputBox, "");
        }
    };
    model.SetFocus(Control::InputBox);
    Settle();
    QTest::keyClicks(QApplication::focusWidget(), "hi there");
    EXPECT_EQ(model.Text(Control::InputBox), "hi there");
    EXPECT_EQ(model.Caret(Control::InputBox), 8);
    Press(Qt::Key_Return);
    EXPECT_EQ(sent, "hi there");
    EXPECT_EQ(Edit(Control::InputBox)->toPlainText(), QString());
}

TEST_F(MainWindowViewTest, TextWithLineBreaksAndCaretMirror) {
    model.SetText(Control::DisplayBox, Gbk("第一行\r\n第二行"));
    model.SetCaret(Control::DisplayBox, 14);
    model.SetFocus(Control::DisplayBox);
    Settle();
    QTextEdit* display = Edit(Control::DisplayBox);
    EXPECT_EQ(display->toPlainText(), QString::fromUtf8("第一行\n第二行\n"));
    EXPECT_EQ(display->textCursor().position(), 8);   // on the empty line after the text
    Press(Qt::Key_Up);   // the person goes to the start of the second line
    EXPECT_EQ(display->textCursor().position(), 4);
    EXPECT_EQ(model.Caret(Control::DisplayBox), 8);
    // The game puts the caret back at the end: the empty line again.
    model.SetCaret(Control::DisplayBox, 14);
    Settle();
    EXPECT_EQ(display->textCursor().position(), 8);
}

TEST_F(MainWindowViewTest, CloseQueryDecidesAndQuitHidesTheWindow) {
    bool allow = false;
    model.events.canClose = [&] { return allow; };
    EXPECT_FALSE(view->close());
    EXPECT_TRUE(view->isVisible());
    allow = true;
    EXPECT_TRUE(view->close());
    EXPECT_TRUE(model.Destroyed());

    WindowModel other;
    MainWindowView quitting(other);
    quitting.show();
    other.Destroy();
    quitting.MirrorNow();
    EXPECT_FALSE(quitting.isVisible());
}

TEST_F(MainWindowViewTest, HiddenWindowComesBackThroughTheTrayEvent) {
    std::vector<int> kinds;
    model.events.tray = [&](int kind) {
        kinds.push_back(kind);
        model.SetWindowVisible(true);
        model.RemoveTrayIcon();
    };
    model.ShowTrayIcon(Gbk("点此显示列城烽烟界面。"));
    model.SetWindowVisible(false);
    Settle();
    // The window waits minimized, where Alt+Tab and the task bar find it, never hidden; the
    // tray icon, where there is a notification area, offers the same way back.
    EXPECT_TRUE(view->isMinimized());
    EXPECT_TRUE(view->isVisible());
    if (view->TrayIcon()) {
        EXPECT_TRUE(view->TrayIcon()->isVisible());
        EXPECT_EQ(view->TrayIcon()->toolTip(), QString::fromUtf8("点此显示列城烽烟界面。"));
    }
    view->showNormal();   // what Alt+Tab does
    Settle();
    EXPECT_EQ(kinds, std::vector<int>{1});
    EXPECT_TRUE(view->isVisible());
    EXPECT_FALSE(view->isMinimized());
}

// What Orca speaks of it is shown by the test that plays under Orca (tests/screenreader).
TEST_F(MainWindowViewTest, TheDisplayBoxIsShownAsATerminalThatReadsItsLines) {
    model.SetText(Control::DisplayBox, Gbk("连接服务器成功！\r\n你在海岛找到了刘表。"));
    model.SetFocus(Control::DisplayBox);
    Settle();
    QAccessibleInterface* box = QAccessible::queryAccessibleInterface(view->ControlWidget(Control::DisplayBox));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->role(), QAccessible::Terminal);
    EXPECT_EQ(box->text(QAccessible::Name), QString::fromUtf8("显示编辑框"));
    EXPECT_TRUE(box->state().readOnly);
    EXPECT_TRUE(box->state().focused);
    QAccessibleTextInterface* text = box->textInterface();
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->text(0, text->characterCount()), QString::fromUtf8("连接服务器成功！\n你在海岛找到了刘表。\n"));
    // The caret ends on the empty line after the new text, and the model knows it.
    EXPECT_EQ(text->cursorPosition(), text->characterCount());
    EXPECT_EQ(model.Caret(Control::DisplayBox), static_cast<int>(model.Text(Control::DisplayBox).size()));
    int start = 0, end = 0;
    EXPECT_EQ(text->textAtOffset(12, QAccessible::LineBoundary, &start, &end), QString::fromUtf8("你在海岛找到了刘表。\n"));
    EXPECT_EQ(start, 9);
    // Words, which Orca asks for at every character it reads, are found in Chinese text too
    // (Qt's own search for them never returned there).
    for (int offset : {0, 10}) {
        const QString word = text->textAtOffset(offset, QAccessible::WordBoundary, &start, &end);
        EXPECT_TRUE(start <= offset && offset < end && end < 20 && word == text->text(start, end)) << start << " " << end;
    }
    EXPECT_FALSE(text->textAfterOffset(10, QAccessible::WordBoundary, &start, &end).isEmpty());
    EXPECT_GE(start, 11);
    EXPECT_FALSE(text->textBeforeOffset(10, QAccessible::WordBoundary, &start, &end).isEmpty());
    EXPECT_LE(end, 10);
    // The player reads from the top with the arrows.
    Press(Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(text->cursorPosition(), 0);
    EXPECT_EQ(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end), QString::fromUtf8("连接服务器成功！\n"));
}

// What the screen reader asks of the box as a line goes in (the count, the caret, the line, word
// and character at it and around it, the text of the line) costs what it asks about: as much in a
// box of many lines as in a box of few, give or take what finding a line among twenty times as
// many costs (a whole text read per question cost thirty times as much). Each measure is the best
// of three, taken in turns.
TEST_F(MainWindowViewTest, TheScreenReadersQuestionsCostTheSameWhateverTheBoxHolds) {
    model.SetFocus(Control::DisplayBox);
    const auto fill = [&](int lines) {
        std::string text = Gbk("游戏加载完毕！");
        for (int i = 0; i < lines; ++i) text += Gbk("\r\nrival说：有人在海岛吗？我在城里等你，速来一战！第") + std::to_string(i);
        model.SetText(Control::DisplayBox, text);
        Settle();
    };
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(Edit(Control::DisplayBox))->textInterface();
    ASSERT_NE(text, nullptr);
    const auto ask = [&] {
        const auto began = std::chrono::steady_clock::now();
        int start = 0, end = 0;
        for (int round = 0; round < 1000; ++round) {
            const int count = text->characterCount();
            const int last = count - 2;   // on the last line, before its line break
            EXPECT_EQ(text->cursorPosition(), count);
            EXPECT_TRUE(text->textAtOffset(last, QAccessible::LineBoundary, &start, &end).startsWith(QString::fromUtf8("rival说")));
            text->textAtOffset(last, QAccessible::WordBoundary, &start, &end);
            text->textAtOffset(last, QAccessible::CharBoundary, &start, &end);
            text->textBeforeOffset(last, QAccessible::LineBoundary, &start, &end);
            text->textAfterOffset(last, QAccessible::CharBoundary, &start, &end);
            text->textAtOffset(last, QAccessible::SentenceBoundary, &start, &end);
            EXPECT_EQ(text->text(count - 3, count).size(), 3);
        }
        return std::chrono::steady_clock::now() - began;
    };
    auto few = std::chrono::steady_clock::duration::max(), many = few;
    for (int round = 0; round < 3; ++round) {
        fill(500);
        few = std::min(few, ask());
        fill(10000);
        many = std::min(many, ask());
    }
    EXPECT_LT(std::chrono::duration<double>(many).count(), 8 * std::chrono::duration<double>(few).count())
        << std::chrono::duration<double>(many).count() << " s against " << std::chrono::duration<double>(few).count();
}

// What Orca speaks of these is shown by the test that plays under Orca (tests/screenreader):
// Orca reads the caret's line when the box takes the focus, so the caret that ends a message
// rests on the empty line below it, and only what is added is heard.
TEST_F(MainWindowViewTest, AMessageEndsWithTheCaretBelowItAndOnlyTheAddedLinesGoIn) {
    QTextEdit* display = Edit(Control::DisplayBox);
    std::vector<std::pair<int, QString>> inserted;
    QObject::connect(display->document(), &QTextDocument::contentsChange, [&](int at, int, int added) {
        const QString text = display->toPlainText().mid(at, added);
        if (!text.isEmpty()) inserted.emplace_back(at, text);
    });
    model.SetText(Control::DisplayBox, Gbk("密码错误，请重新尝试连接！"));
    model.SetFocus(Control::DisplayBox);
    Settle();
    model.SetText(Control::DisplayBox, model.Text(Control::DisplayBox) + Gbk("\r\n与服务器的连接已经断开。"));
    model.SetCaret(Control::DisplayBox, static_cast<int>(model.Text(Control::DisplayBox).size()));
    Settle();
    EXPECT_EQ(display->toPlainText(), QString::fromUtf8("密码错误，请重新尝试连接！\n与服务器的连接已经断开。\n"));
    EXPECT_EQ(inserted, (std::vector<std::pair<int, QString>>{{0, QString::fromUtf8("密码错误，请重新尝试连接！\n")},
                                                              {14, QString::fromUtf8("与服务器的连接已经断开。\n")}}));
    EXPECT_TRUE(display->textCursor().atEnd());
    // The same text again is a new message: all of it goes in again.
    inserted.clear();
    model.SetText(Control::DisplayBox, model.Text(Control::DisplayBox));
    Settle();
    EXPECT_EQ(inserted.size(), 1u);
    EXPECT_EQ(inserted.at(0).first, 0);

    // The player who tabs here is at the start of the last line; the focus coming back from a
    // menu or a dialog finds the caret below the text again, and nothing old is read.
    model.SetFocus(Control::InputBox);
    Settle();
    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), display);
    EXPECT_EQ(display->textCursor().position(), 14);
    model.SetFocus(Control::InputBox);
    Settle();
    display->setFocus(Qt::PopupFocusReason);
    EXPECT_TRUE(display->textCursor().atEnd());
    // A line that the player went to himself stays where he left it.
    Press(Qt::Key_Up);
    Press(Qt::Key_Up);
    model.SetFocus(Control::InputBox);
    Settle();
    display->setFocus(Qt::ActiveWindowFocusReason);
    EXPECT_EQ(display->textCursor().position(), 0);

    // There is no line past the text: Orca, which reads a new text of several lines up to the
    // caret's line, then reads it alone.
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(display)->textInterface();
    int start = -1, end = -1;
    EXPECT_EQ(text->textAtOffset(text->characterCount(), QAccessible::LineBoundary, &start, &end), QString());
    EXPECT_EQ(start, 0);
    EXPECT_EQ(end, 0);
}

// A long session: the box loses its oldest lines in step with the game's text, whether they went
// while the window looked on or while a box held the text back, and only what is added goes in,
// below the rest. The player still reads back from the bottom, line by line.
TEST_F(MainWindowViewTest, ALongSessionsBoxLosesItsOldestLinesInStepWithTheGame) {
    QTextEdit* display = Edit(Control::DisplayBox);
    QStringList inserted;
    QObject::connect(display->document(), &QTextDocument::contentsChange, [&](int at, int, int added) {
        if (added > 0) inserted << display->toPlainText().mid(at, added);
    });
    model.SetText(Control::DisplayBox, Gbk("游戏加载完毕！"));
    model.SetFocus(Control::DisplayBox);
    Settle();
    const ControlState& box = model.State(Control::DisplayBox);
    const auto line = [](int i) { return Gbk("rival说：第") + std::to_string(i) + Gbk("句，有人在海岛吗？") + std::string(60, 'x'); };
    const auto addUntilDropped = [&](int& i, uint64_t dropped, bool mirrorEach) {
        while (box.droppedBreaks == dropped) {
            model.AppendText(Control::DisplayBox, "\r\n" + line(++i));
            if (mirrorEach && i % 500 == 0) Settle();
        }
    };
    int i = 0;
    addUntilDropped(i, 0, true);
    inserted.clear();
    Settle();
    EXPECT_EQ(display->toPlainText(), ToQt(box.text) + '\n');
    EXPECT_TRUE(display->textCursor().atEnd());
    model.AppendText(Control::DisplayBox, "\r\n" + line(++i));
    Settle();
    EXPECT_EQ(inserted.constLast(), ToQt(line(i)) + '\n') << "more than the new line went in";

    // While a box is open the lines wait, and some go off the top meanwhile; then the rest goes in.
    view->DialogOpening();
    addUntilDropped(i, box.droppedBreaks, false);
    Settle();
    view->DialogAnswered([] {}, {});
    inserted.clear();
    Settle();
    EXPECT_EQ(display->toPlainText(), ToQt(box.text) + '\n');
    ASSERT_FALSE(inserted.isEmpty());
    EXPECT_FALSE(inserted.constFirst().contains(QString::fromUtf8("游戏加载完毕")));

    // More went off the top than the box showed: it shows the game's text anew.
    view->DialogOpening();
    const uint64_t shownEnd = box.droppedBytes + box.text.size();
    while (box.droppedBytes < shownEnd) model.AppendText(Control::DisplayBox, "\r\n" + line(++i));
    view->DialogAnswered([] {}, {});
    Settle();
    EXPECT_EQ(display->toPlainText(), ToQt(box.text) + '\n');

    // Up reads the last line, then the one above it.
    model.SetFocus(Control::DisplayBox);
    Settle();
    Press(Qt::Key_Up);
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(display)->textInterface();
    int start = 0, end = 0;
    EXPECT_EQ(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end), ToQt(line(i)) + '\n');
    Press(Qt::Key_Up);
    EXPECT_EQ(text->textAtOffset(text->cursorPosition(), QAccessible::LineBoundary, &start, &end), ToQt(line(i - 1)) + '\n');
    EXPECT_EQ(model.Caret(Control::DisplayBox),
              static_cast<int>(box.text.size() - line(i).size() - 2 - line(i - 1).size()));
}

TEST_F(MainWindowViewTest, UpAndDownReadTheBoxByItsLinesHoweverTheyWrap) {
    QString longLine;
    for (int i = 0; i < 12; ++i) longLine += QString::fromUtf8("黄巾余党聚众于颍川汝南之间，");
    model.SetText(Control::DisplayBox, Gbk("第一行\r\n") + FromQt(longLine) + Gbk("\r\n第三行"));
    model.SetFocus(Control::DisplayBox);
    Settle();
    QTextEdit* display = Edit(Control::DisplayBox);
    ASSERT_GT(display->document()->findBlockByNumber(1).layout()->lineCount(), 1) << "the long line must wrap";
    const int longStart = 4, lastStart = 4 + static_cast<int>(longLine.size()) + 1;
    Press(Qt::Key_Up);
    EXPECT_EQ(display->textCursor().position(), lastStart);
    Press(Qt::Key_Up);
    EXPECT_EQ(display->textCursor().position(), longStart);
    Press(Qt::Key_Up);
    EXPECT_EQ(display->textCursor().position(), 0);
    Press(Qt::Key_Up);   // the first line is the top
    EXPECT_EQ(display->textCursor().position(), 0);
    Press(Qt::Key_Down);
    EXPECT_EQ(display->textCursor().position(), longStart);
    EXPECT_EQ(model.Caret(Control::DisplayBox), 8);
    Press(Qt::Key_Down, Qt::ShiftModifier);   // Shift selects the line
    EXPECT_EQ(display->textCursor().selectedText(), longLine + QChar(QChar::ParagraphSeparator));
}

// Orca says nothing of text added to a box that does not have the focus: a message that comes
// while a list or the input box has it is shown as a notice too, which Orca speaks, and it is
// not read again when the display box takes the focus.
TEST_F(MainWindowViewTest, AMessageWhileAListHasTheFocusIsToldAsANotice) {
    model.SetItems(Control::MoveList, {{Gbk("海岛：城防0，过路费0两黄金，"), 0}});
    model.SetText(Control::DisplayBox, Gbk("你在海岛停留时间不足30秒，现在还不能离开这里！"));
    model.SetFocus(Control::DisplayBox);
    Settle();
    EXPECT_EQ(NoticesTold(), 0);

    model.SetFocus(Control::MoveList);
    Settle();
    model.SetText(Control::DisplayBox, model.Text(Control::DisplayBox) + Gbk("\r\nrival说：有人在海岛吗？"));
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), view->ControlWidget(Control::MoveList));
    EXPECT_EQ(Notices(), QStringList{QString::fromUtf8("rival说：有人在海岛吗？")});
    QLabel* notice = view->statusBar()->findChildren<QLabel*>().constLast();
    QAccessibleInterface* told = QAccessible::queryAccessibleInterface(notice);
    EXPECT_EQ(told->role(), QAccessible::Notification);
    EXPECT_EQ(told->text(QAccessible::Name), QString::fromUtf8("rival说：有人在海岛吗？"));

    // A new message of several lines replaces it: all of it, on one line.
    model.SetText(Control::DisplayBox, Gbk("开始战斗！\r\n你派刘表出战！"));
    Settle();
    EXPECT_EQ(Notices(), QStringList{QString::fromUtf8("开始战斗！  你派刘表出战！")});

    // Tabbing to the display box reads its last line, and puts nothing in again.
    QTextEdit* display = Edit(Control::DisplayBox);
    const QString shown = display->toPlainText();
    model.SetFocus(Control::InputBox);
    Settle();
    Press(Qt::Key_Tab);
    ASSERT_EQ(QApplication::focusWidget(), display);
    Settle();
    EXPECT_EQ(display->toPlainText(), shown);
    EXPECT_EQ(display->textCursor().position(), 6);
}

// A message that comes as the game moves the keyboard from the display box to a list goes into
// the box while the box still has the keyboard, where the screen reader hears it (a reader that is
// far behind drops a notice shown just before a focus move), and is not told again as a notice.
TEST_F(MainWindowViewTest, AMessageAsTheKeyboardLeavesTheDisplayBoxGoesInBeforeItLeaves) {
    model.SetItems(Control::SelectionList, {{Gbk("共有1名将领，按回车键出战！"), 0}, {Gbk("刘表"), 1}});
    model.SetText(Control::DisplayBox, Gbk("结果：张角损兵折将！"));
    model.SetFocus(Control::DisplayBox);
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), view->ControlWidget(Control::DisplayBox));
    const int told = NoticesTold();
    QString shownWhenTheFocusMoved;
    const QMetaObject::Connection watch = QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget*) {
        shownWhenTheFocusMoved = Edit(Control::DisplayBox)->toPlainText();
    });

    model.SetText(Control::DisplayBox, Gbk("战斗胜利！\r\norca获得了0分，赏黄金0两！"));
    model.SetFocus(Control::SelectionList);
    Settle();
    QObject::disconnect(watch);
    EXPECT_EQ(QApplication::focusWidget(), view->ControlWidget(Control::SelectionList));
    EXPECT_TRUE(shownWhenTheFocusMoved.startsWith(QString::fromUtf8("战斗胜利！\norca获得了0分，赏黄金0两！")))
        << shownWhenTheFocusMoved.toStdString();
    EXPECT_EQ(NoticesTold(), told);
    // The status line says it, as it says what the display box was heard to say.
    EXPECT_EQ(Notices(), QStringList{QString::fromUtf8("战斗胜利！  orca获得了0分，赏黄金0两！")});
}

// The focus goes straight where the game sends it, also away from a control that the same
// change disables and empties: never by way of a neighbour, nor of the emptied list, which the
// screen reader would read on the way.
TEST_F(MainWindowViewTest, TheFocusGoesStraightWhereTheGameSendsIt) {
    model.SetEnabled(Control::InputBox, false);
    model.SetItems(Control::SelectionList, {{Gbk("共有1名将领，按回车键出战！"), 0}, {Gbk("刘表"), 1}});
    model.SetFocus(Control::SelectionList);
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), List(Control::SelectionList));
    std::vector<QWidget*> focused;
    const QMetaObject::Connection watch =
        QObject::connect(qApp, &QApplication::focusChanged, [&](QWidget*, QWidget* now) { focused.push_back(now); });

    // A battle given up: the list emptied and disabled, the chat open again, the text told.
    model.SetEnabled(Control::InputBox, true);
    model.ClearItems(Control::SelectionList);
    model.SetEnabled(Control::SelectionList, false);
    model.SetText(Control::DisplayBox, Gbk("orca不敌对方，战败撤军。"));
    model.SetFocus(Control::DisplayBox);
    Settle();
    EXPECT_EQ(focused, std::vector<QWidget*>{view->ControlWidget(Control::DisplayBox)});

    // The focused control disabled, and no other given the focus: the keyboard leaves the
    // controls at once.
    focused.clear();
    model.SetEnabled(Control::DisplayBox, false);
    Settle();
    ASSERT_EQ(focused.size(), 1u);
    EXPECT_FALSE(focused[0] && QString(focused[0]->objectName()).endsWith(QString::fromUtf8("框")));
    QObject::disconnect(watch);
}

// Runs a function as a widget hides.
class OnHide : public QObject {
public:
    explicit OnHide(std::function<void()> run) : run_(std::move(run)) {}
    bool eventFilter(QObject*, QEvent* event) override {
        if (event->type() == QEvent::Hide) run_();
        return false;
    }

private:
    std::function<void()> run_;
};

// What comes while a box is open, and what its answer brings, is told before the box goes: the
// screen reader, given the window back, names it before anything that came later. So it is a
// notice, shown while the answered box still stands; the display box holds it too, and puts
// it in no second time when the window has the keyboard again.
TEST_F(MainWindowViewTest, WhatComesWithABoxIsToldBeforeTheBoxGoes) {
    QtDialogs dialogs(view.get(), view.get());
    QTextEdit* display = Edit(Control::DisplayBox);
    model.SetText(Control::DisplayBox, Gbk("正在连接服务器127.0.0.1……"));
    model.SetFocus(Control::DisplayBox);
    Settle();
    int insertions = 0;
    QObject::connect(display->document(), &QTextDocument::contentsChange,
                     [&](int at, int, int added) { insertions += !display->toPlainText().mid(at, added).isEmpty(); });
    struct Gone {
        bool hidden = false;
        QStringList notices;
        QString display;
    };
    const auto watchBox = [&](Gone& gone) {
        QWidget* box = QApplication::activeModalWidget();
        EXPECT_NE(box, nullptr);
        if (!box) return;
        auto* onHide = new OnHide([&, box] {
            if (std::exchange(gone.hidden, true)) return;
            gone.notices = Notices();
            gone.display = display->toPlainText();
        });
        onHide->setParent(box);
        box->installEventFilter(onHide);
    };

    // The connection ends while the box with the reason is open: the line waits for the answer.
    Gone reason;
    QTimer::singleShot(0, [&] {
        watchBox(reason);
        model.SetText(Control::DisplayBox, model.Text(Control::DisplayBox) + Gbk("\r\n与服务器的连接已经断开。"));
        model.SetFocus(Control::DisplayBox);
        QCoreApplication::processEvents();
        EXPECT_EQ(display->toPlainText(), QString::fromUtf8("正在连接服务器127.0.0.1……\n"));
        QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return);
    });
    insertions = 0;
    dialogs.ShowMessage(Gbk("您已连线此服务器，不能再连了！"));
    Settle();
    EXPECT_TRUE(reason.hidden);
    EXPECT_EQ(reason.notices, QStringList{QString::fromUtf8("与服务器的连接已经断开。")});
    EXPECT_EQ(reason.display, QString::fromUtf8("正在连接服务器127.0.0.1……\n与服务器的连接已经断开。\n"));
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);

    // The answer to a question brings a new text, the list emptied and disabled: told while the
    // answered box still stands.
    model.SetItems(Control::SelectionList, {{Gbk("共有1名将领，按回车键出战！"), 0}});
    model.SetFocus(Control::SelectionList);
    Settle();
    Gone question;
    QTimer::singleShot(0, [&] {
        watchBox(question);
        QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return);
    });
    ASSERT_TRUE(dialogs.AskOkCancel(Gbk("现在才打了1仗，如果撤军，将被扣罚黄金200两，确定要撤军吗？"), Gbk("是否撤军")));
    EXPECT_FALSE(question.hidden);
    model.ClearItems(Control::SelectionList);
    model.SetEnabled(Control::SelectionList, false);
    model.SetText(Control::DisplayBox, Gbk("orca不敌对方，战败撤军。"));
    model.SetFocus(Control::DisplayBox);
    insertions = 0;
    Settle();
    EXPECT_TRUE(question.hidden);
    EXPECT_EQ(question.notices, QStringList{QString::fromUtf8("orca不敌对方，战败撤军。")});
    EXPECT_EQ(question.display, QString::fromUtf8("orca不敌对方，战败撤军。\n"));
    EXPECT_EQ(insertions, 1);

    // The window has the keyboard again: the text does not go in a second time.
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    Settle();
    EXPECT_EQ(QApplication::focusWidget(), display);
    EXPECT_EQ(display->toPlainText(), QString::fromUtf8("orca不敌对方，战败撤军。\n"));
    EXPECT_EQ(insertions, 1);
}

// A box's words that stay in the display box (a refused login's reason) have been heard in the
// box: the notice as the box goes tells only what came besides, and the status line, which a
// screen reader reads on demand, says where the player now stands. A message heard later in
// the display box itself is not told again, and the status line says it too, while the notices
// told before keep their own words.
TEST_F(MainWindowViewTest, WhatABoxSaidIsNotToldAgainAndTheStatusLineSaysTheLatest) {
    QtDialogs dialogs(view.get(), view.get());
    QTextEdit* display = Edit(Control::DisplayBox);
    model.SetFocus(Control::DisplayBox);
    // The address box is answered: the attempt's line is told as the box goes.
    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return); });
    ASSERT_EQ(dialogs.AskText(Gbk("请输入服务器IP地址"), Gbk("输入地址"), "127.0.0.1"), "127.0.0.1");
    model.SetText(Control::DisplayBox, Gbk("正在连接服务器127.0.0.1（端口19820）……"));
    Settle();
    ASSERT_EQ(Notices(), QStringList{QString::fromUtf8("正在连接服务器127.0.0.1（端口19820）……")});
    const QPointer<QLabel> connecting = view->statusBar()->findChildren<QLabel*>().constLast();
    const int told = NoticesTold();

    const char* reason = "您已连线此服务器，不能再连了！\r\n如果您是以前连接过此服务器，您可以点击‘继续游戏’重连服务器。";
    model.SetText(Control::DisplayBox, model.Text(Control::DisplayBox) + "\r\n" + Gbk(reason));
    QTimer::singleShot(0, [&] {
        // The server closes while the box is up.
        model.SetText(Control::DisplayBox,
                      model.Text(Control::DisplayBox) + Gbk("\r\n与服务器的连接已经断开。您可以从文件菜单重新连接服务器。"));
        QCoreApplication::processEvents();
        QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return);
    });
    dialogs.ShowMessage(Gbk(reason));
    Settle();
    EXPECT_EQ(Notices(), QStringList{QString::fromUtf8("与服务器的连接已经断开。您可以从文件菜单重新连接服务器。")});
    EXPECT_EQ(display->toPlainText(),
              QString::fromUtf8("正在连接服务器127.0.0.1（端口19820）……\n您已连线此服务器，不能再连了！\n"
                                "如果您是以前连接过此服务器，您可以点击‘继续游戏’重连服务器。\n"
                                "与服务器的连接已经断开。您可以从文件菜单重新连接服务器。\n"));
    EXPECT_EQ(NoticesTold(), told + 1);

    // A box whose words are all that came: nothing is told, and the status line says them.
    model.SetText(Control::DisplayBox, model.Text(Control::DisplayBox) + Gbk("\r\n出错！"));
    QTimer::singleShot(0, [] { QTest::keyClick(QApplication::activeModalWidget(), Qt::Key_Return); });
    dialogs.ShowMessage(Gbk("出错！"));
    Settle();
    EXPECT_EQ(Notices(), QStringList{QString::fromUtf8("出错！")});
    EXPECT_EQ(NoticesTold(), told + 1);

    // Heard in the display box itself: no notice comes into view, and the status line says it.
    QApplication::setActiveWindow(view.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(view.get()));
    Settle();
    ASSERT_EQ(QApplication::focusWidget(), display);
    model.SetText(Control::DisplayBox, Gbk("重新连接服务器成功！\r\n欢迎回到列城烽烟，继续你的征战吧！"));
    model.SetFocus(Control::DisplayBox);
    Settle();
    EXPECT_EQ(Notices(), QStringList{QString::fromUtf8("重新连接服务器成功！  欢迎回到列城烽烟，继续你的征战吧！")});
    EXPECT_EQ(NoticesTold(), told + 1);
    model.SetText(Control::DisplayBox, model.Text(Control::DisplayBox) + Gbk("\r\n张三出现在密林！"));
    Settle();
    EXPECT_EQ(Notices(), QStringList{QString::fromUtf8("张三出现在密林！")});
    // A notice told earlier keeps its words, for a screen reader that comes to it late.
    ASSERT_FALSE(connecting.isNull());
    EXPECT_EQ(connecting->text(), QString::fromUtf8("正在连接服务器127.0.0.1（端口19820）……"));
}

// The window system gives the keyboard to the box on top; the keys go where it then has its focus.
QWidget* KeysToTheTopBox() {
    QWidget* top = QApplication::activeModalWidget();
    if (top) QApplication::setActiveWindow(top);
    return QApplication::focusWidget();
}

// The sockets and the timer run while a box is open, so a box may open over another (the
// server's words over the login's text box). The one on top, answered, goes at once: the box
// beneath has the keys again and is answered as ever, with Enter or Esc.
TEST_F(MainWindowViewTest, ABoxAnsweredOverAnotherGivesTheKeysBackToIt) {
    QtDialogs dialogs(view.get(), view.get());
    model.SetText(Control::DisplayBox, Gbk("正在连接服务器127.0.0.1……"));
    model.SetFocus(Control::DisplayBox);
    Settle();
    struct Case {
        const char* name;
        Qt::Key answer;
        std::optional<std::string> given;
    };
    const Case cases[] = {
        {"Enter", Qt::Key_Return, "zhangsan"},
        {"Esc", Qt::Key_Escape, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QPointer<QWidget> outer, inner;
        QTimer::singleShot(0, [&] {
            outer = QApplication::activeModalWidget();
            QTimer::singleShot(0, [&] {
                inner = QApplication::activeModalWidget();
                QTest::keyClick(KeysToTheTopBox(), Qt::Key_Return);
            });
            dialogs.ShowMessage(Gbk("您已连线此服务器，不能再连了！"));
            model.SetText(Control::DisplayBox, Gbk("正在连接服务器127.0.0.1……\r\n与服务器的连接已经断开。"));
            QCoreApplication::processEvents();
            QWidget* keys = KeysToTheTopBox();
            EXPECT_TRUE(inner.isNull() || !inner->isVisible());
            if (!outer || !keys || keys->window() != outer) {
                ADD_FAILURE() << "the keys do not reach the box beneath";
                dialogs.CloseTextBoxes();   // the test goes on
                return;
            }
            QTest::keyClicks(keys, "zhangsan");
            QTest::keyClick(keys, c.answer);
        });
        EXPECT_EQ(dialogs.AskText(Gbk("输入上次所用的昵称："), Gbk("输入昵称")), c.given);
        ASSERT_NE(outer, inner);
        Settle();
        EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
        EXPECT_EQ(Edit(Control::DisplayBox)->toPlainText(),
                  QString::fromUtf8("正在连接服务器127.0.0.1……\n与服务器的连接已经断开。\n"));
    }
    QApplication::setActiveWindow(view.get());
}

// A modal box answered from the keyboard, as the person would.
void AnswerNextBox(Qt::Key key) {
    QTimer::singleShot(0, [key] {
        QWidget* box = QApplication::activeModalWidget();
        if (box) QTest::keyClick(box, key);
    });
}

TEST_F(MainWindowViewTest, QtDialogsAnswerFromTheKeyboard) {
    QtDialogs dialogs(view.get());
    AnswerNextBox(Qt::Key_Return);
    EXPECT_EQ(dialogs.AskYesNoCancel(Gbk("确定要退出游戏并销毁服务器吗？"), Gbk("确定销毁服务器"), DialogButton::No),
              DialogButton::No);
    AnswerNextBox(Qt::Key_Return);
    EXPECT_FALSE(dialogs.AskYesNo(Gbk("仍然要退出吗？"), Gbk("存档失败"), DialogButton::No));
    AnswerNextBox(Qt::Key_Escape);
    EXPECT_FALSE(dialogs.AskOkCancel(Gbk("确定要退出游戏吗？"), Gbk("是否退出")));
    AnswerNextBox(Qt::Key_Escape);
    EXPECT_EQ(dialogs.AskText(Gbk("输入测试密码"), Gbk("测试")), std::nullopt);

    QTimer::singleShot(0, [] {
        QWidget* box = QApplication::activeModalWidget();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->windowTitle(), QString::fromUtf8("信息："));
        auto* field = box->findChild<QLineEdit*>();
        ASSERT_NE(field, nullptr);
        EXPECT_EQ(field->echoMode(), QLineEdit::Password);
        QTest::keyClicks(field, QString::fromUtf8("abcd"));
        QTest::keyClick(field, Qt::Key_Return);
    });
    EXPECT_EQ(dialogs.AskText(Gbk("请输入密码"), "", "", true), "abcd");
}

// A text box whose question has lost its purpose is closed by the program: it gives what Cancel
// gives. Closing when none is open leaves the next box alone.
TEST_F(MainWindowViewTest, QtDialogsCloseOpenTextBoxesAsCancel) {
    QtDialogs dialogs(view.get());
    QTimer::singleShot(0, [&] { dialogs.CloseTextBoxes(); });
    EXPECT_EQ(dialogs.AskText(Gbk("输入上次所用的昵称："), Gbk("输入昵称"), Gbk("赵六")), std::nullopt);
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);
    dialogs.CloseTextBoxes();
    AnswerNextBox(Qt::Key_Return);
    EXPECT_EQ(dialogs.AskText(Gbk("输入上次所用的昵称："), Gbk("输入昵称"), Gbk("赵六")), Gbk("赵六"));
}

}  // namespace
}  // namespace lc
