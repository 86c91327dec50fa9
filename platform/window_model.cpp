/*
 * Holds the window's state apart from any toolkit: the controls, the menu tree built from a
 * constant table, focus, caption, icon, tray, and whether the window is destroyed. Each setter
 * changes the state and then calls Notify, which hands a WindowChange to every listener. The User
 * methods record what the person did, with byUser set, and the person's actions that reach the
 * program call the events under GuardEvent. An edit box keeps its textSerial while new text only
 * adds lines below the old, and KeepWithinLimit drops its oldest lines past kTextKept.
 */
#include "platform/window_model.h"

#include <stdexcept>

#include "platform/runtime_error.h"
#include "platform/text.h"

namespace lc {
namespace {

// Indexed by the Control's integer value, so this order must follow the enum's; ControlName and
// FindControl both rely on it.
constexpr std::array<const char*, kControlCount> kControlNames = {
    "输入编辑框", "显示编辑框", "移动列表框", "选择列表框"};

// The menu tree in bar order; level 0 is the bar, 1 a menu's item, 2 an item of a submenu.
struct MenuRow {
    // The table must begin at level 0 and never go more than one level deeper than the row before
    // it, since the constructor takes a row's parent from the rows above.
    int level;
    const char* caption;
    bool hidden = false;
    bool disabled = false;
    bool checkable = false;
    bool checked = false;
};

// After level and caption come hidden, disabled, checkable and checked, in that order: "另存游戏(&A)"
// is hidden and disabled, and "自动接受公聊(&M)" is checkable and checked. Items are looked up by
// caption and the first match wins, so each caption must be unique.
constexpr MenuRow kMenuTree[] = {
    {0, "文件(&F)"},
    {1, "新游戏(&N)", true},
    {1, "从推荐服务器IP进入新游戏或继续游戏(&I)"},
    {1, "新游戏_首次连接服务器(&N)"},
    {1, "继续游戏_重连服务器(&C)"},
    {1, "建立服务器(&S)"},
    {1, "另存游戏(&A)", true, true},
    {1, "退出游戏(&X)"},
    {0, "互动(&D)"},
    {1, "上报战绩到声弈网(&Y)"},
    {1, "获取声弈币和威望(&R)"},
    {1, "用声弈币购买道具(&B)"},
    {1, "领取/提交任务(&T)"},
    {0, "查看(&V)"},
    {1, "查看玩家列表(&P)"},
    {1, "查看将士列表(&J)"},
    {1, "查看本次战绩(&H)"},
    {1, "查看游戏公告(&M)"},
    {1, "查看/移动位置(&M)"},
    {1, "查看群聊记录(&C)"},
    {0, "设置(&S)"},
    {1, "设置密码(&C)"},
    {1, "游戏音乐(&M)"},
    {2, "停止(&P)", false, false, true, false},
    {2, "增加音量(&U)"},
    {2, "减小音量(&D)"},
    {1, "编辑表情(&F)", true},
    {1, "自动接受公聊(&M)", false, false, true, true},
    {0, "帮助(&H)"},
    {1, "操作说明(&O)"},
    {1, "查看声弈网最新更新(&U)"},
    {1, "进入声弈网畅谈区(&T)"},
    {1, "向声弈管理员索取邀请码(&M)"},
    {1, "声弈网首页(&L)"},
    {1, "声弈网商店(&W)"},
    {1, "关于(&A)"},
    {1, "测试游戏", true},
};

// Keys that choose an item from anywhere in the window.
constexpr std::pair<const char*, const char*> kMenuShortcuts[] = {
    {"从推荐服务器IP进入新游戏或继续游戏(&I)", "Ctrl+I"}, {"上报战绩到声弈网(&Y)", "Ctrl+Y"},
    {"获取声弈币和威望(&R)", "Ctrl+R"},                {"用声弈币购买道具(&B)", "Ctrl+B"},
    {"停止(&P)", "F9"},                                {"增加音量(&U)", "F10"},
    {"减小音量(&D)", "F11"},                           {"声弈网首页(&L)", "F12"},
};

// The byte offset nearest below offset that starts a character and does not split a CR LF.
int CaretBoundary(const std::string& text, int offset) {
    if (offset <= 0) return 0;
    if (offset >= static_cast<int>(text.size())) return static_cast<int>(text.size());
    // The walk starts at byte 0, since a trail byte cannot be told from ASCII when looking back.
    // For x, CR, LF, y, offset 2 gives 1, because the CR LF at 1 ends at 3.
    size_t at = 0;
    while (at < text.size()) {
        size_t length = text[at] == '\r' && at + 1 < text.size() && text[at + 1] == '\n'
                            ? 2
                            : static_cast<size_t>(GbkCharLength(text, at));
        if (at + length > static_cast<size_t>(offset)) break;
        at += length;
    }
    return static_cast<int>(at);
}

bool IsLineBreak(char c) { return c == '\r' || c == '\n'; }

// Where the line break at offset ends (CR LF, CR or LF each make one).
size_t BreakEnd(const std::string& text, size_t offset) {
    return text[offset] == '\r' && offset + 1 < text.size() && text[offset + 1] == '\n' ? offset + 2 : offset + 1;
}

// Whether added, put after old, starts a line of its own below it (a CR that ends old and an LF
// that starts added would make one line break of two).
bool StartsLineBelow(std::string_view old, std::string_view added) {
    // An empty old or added gives false, so the first text put into an empty box counts as new. An
    // old ending in CR with an added starting with LF gives false too: the LF completes old's line
    // break.
    return !old.empty() && !added.empty() && IsLineBreak(added.front()) && !(old.back() == '\r' && added.front() == '\n');
}

// Whether text is old with lines added below it.
bool AddsLines(const std::string& old, const std::string& text) {
    return text.size() > old.size() && StartsLineBelow(old, std::string_view(text).substr(old.size())) &&
           text.starts_with(old);
}

// The box's text is another, not the old one with more added: a view shows it anew.
void TextReplaced(ControlState& box) {
    // The dropped counts start over with the new text.
    ++box.textSerial;
    box.droppedBytes = box.droppedBreaks = 0;
}

// A box past what it keeps loses its oldest lines, down to three quarters of it, so that the
// cost of moving the rest is shared by a quarter's worth of additions. A text of one line stays.
void KeepWithinLimit(ControlState& box) {
    if (box.text.size() <= WindowModel::kTextKept) return;
    // Only whole lines go, so what stays can be less than keep. With keep 6 and the lines aaaa CR
    // LF, bb CR LF, cc (12 bytes), the first break ends at 6, the 6 bytes left are within keep,
    // and the loop stops.
    const size_t keep = WindowModel::kTextKept / 4 * 3;
    size_t cut = 0, breaks = 0;
    // No byte of a double-byte character is a line break, so the text is searched byte by byte.
    for (size_t at = 0; at < box.text.size() && box.text.size() - cut > keep; ++at) {
        if (!IsLineBreak(box.text[at])) continue;
        at = BreakEnd(box.text, at);
        if (at == box.text.size()) break;   // the last line stays
        // cut goes just past the break, and at steps back one so that the loop's ++at resumes
        // there.
        cut = at--;
        ++breaks;
    }
    // With no break before the last line, a single long line stays whole, over the limit.
    if (cut == 0) return;
    box.text.erase(0, cut);
    // The dropped counts add up across trims until the text is replaced.
    box.droppedBytes += cut;
    box.droppedBreaks += breaks;
}

}  // namespace

std::string ControlName(Control control) { return kControlNames[static_cast<int>(control)]; }

std::optional<Control> FindControl(std::string_view name) {
    for (Control control : kAllControls)
        if (name == kControlNames[static_cast<int>(control)]) return control;
    return std::nullopt;
}

WindowModel::WindowModel() {
    std::vector<int> openMenus;   // index of the last menu seen at each level
    for (const MenuRow& row : kMenuTree) {
        // Cutting openMenus to the row's level drops deeper menus, so back() is the latest row one
        // level up. "停止(&P)" (level 2) gets "游戏音乐(&M)", item 22, and "编辑表情(&F)" (level 1) gets
        // "设置(&S)", item 20.
        openMenus.resize(row.level);
        MenuItem item;
        item.caption = row.caption;
        item.parent = row.level == 0 ? -1 : openMenus.back();
        item.checkable = row.checkable;
        item.enabled = !row.disabled;
        item.checked = row.checked;
        item.visible = !row.hidden;
        for (const auto& [caption, shortcut] : kMenuShortcuts)
            if (item.caption == caption) item.shortcut = shortcut;
        openMenus.push_back(static_cast<int>(menus_.size()));
        menus_.push_back(std::move(item));
    }
}

ControlState& WindowModel::EditBox(Control control) {
    if (IsListBox(control)) throw std::invalid_argument("not an edit box: " + GbkToUtf8(ControlName(control)));
    return controls_[Index(control)];
}

const ControlState& WindowModel::EditBox(Control control) const {
    // The non-const EditBox changes nothing, so the const overload reuses its check through
    // const_cast.
    return const_cast<WindowModel*>(this)->EditBox(control);
}

ControlState& WindowModel::ListBox(Control control) {
    if (!IsListBox(control)) throw std::invalid_argument("not a list box: " + GbkToUtf8(ControlName(control)));
    return controls_[Index(control)];
}

const ControlState& WindowModel::ListBox(Control control) const {
    return const_cast<WindowModel*>(this)->ListBox(control);
}

void WindowModel::Notify(WindowChange::Aspect aspect, Control control, bool byUser, int menu) {
    WindowChange change{aspect, control, menu, byUser};
    // The size is read again each round, so a listener added during a callback is also called for
    // this change.
    for (size_t i = 0; i < listeners_.size(); ++i) listeners_[i].second(change);
}

int WindowModel::AddChangeListener(ChangeListener listener) {
    listeners_.emplace_back(nextListenerId_, std::move(listener));
    // Ids only grow, so a removed id never comes back; removing an unknown id does nothing.
    return nextListenerId_++;
}

void WindowModel::RemoveChangeListener(int id) {
    std::erase_if(listeners_, [id](const auto& entry) { return entry.first == id; });
}

// ---- Edit boxes

void WindowModel::SetText(Control control, std::string text) {
    ControlState& box = EditBox(control);
    // Only text that is the old text with lines added below keeps textSerial and the dropped
    // counts; anything else counts as a new text.
    if (!AddsLines(box.text, text)) TextReplaced(box);
    box.text = std::move(text);
    // Every programmatic text change puts the caret back at 0.
    box.caret = 0;
    KeepWithinLimit(box);
    Notify(WindowChange::Aspect::Text, control);
}

void WindowModel::AppendText(Control control, std::string_view added) {
    ControlState& box = EditBox(control);
    // Text that does not start a new line lengthens the old last line, so the box counts as
    // replaced.
    if (!StartsLineBelow(box.text, added)) TextReplaced(box);
    box.text.append(added);
    box.caret = 0;
    KeepWithinLimit(box);
    Notify(WindowChange::Aspect::Text, control);
}

const std::string& WindowModel::Text(Control control) const { return EditBox(control).text; }

void WindowModel::SetCaret(Control control, int offset) {
    ControlState& box = EditBox(control);
    // The offset is clamped to the text and moved down to a character start, never inside a
    // two-byte character or between CR and LF.
    box.caret = CaretBoundary(box.text, offset);
    Notify(WindowChange::Aspect::Caret, control);
}

int WindowModel::Caret(Control control) const { return EditBox(control).caret; }

// ---- Enabled, visible, focus

void WindowModel::DropFocusFrom(Control control) {
    // Focus is told only when this control held it.
    if (focus_ != control) return;
    focus_.reset();
    Notify(WindowChange::Aspect::Focus, control);
}

void WindowModel::SetEnabled(Control control, bool enabled) {
    controls_[Index(control)].enabled = enabled;
    // Listeners are told of the lost focus before the Enabled change.
    if (!enabled) DropFocusFrom(control);
    Notify(WindowChange::Aspect::Enabled, control);
}

void WindowModel::SetVisible(Control control, bool visible) {
    controls_[Index(control)].visible = visible;
    if (!visible) DropFocusFrom(control);
    Notify(WindowChange::Aspect::Visible, control);
}

bool WindowModel::SetFocus(Control control) {
    const ControlState& state = State(control);
    // Only the control's own enabled and visible flags are checked here, not the window's.
    if (!state.enabled || !state.visible) return false;
    focus_ = control;
    Notify(WindowChange::Aspect::Focus, control);
    return true;
}

// ---- List boxes

void WindowModel::ClearItems(Control control) { SetItems(control, {}); }

int WindowModel::AddItem(Control control, std::string text, int data) {
    ControlState& list = ListBox(control);
    list.items.push_back({std::move(text), data});
    // The first item of an empty list becomes current; later additions leave current as it is.
    if (list.current < 0) list.current = 0;
    Notify(WindowChange::Aspect::Items, control);
    return static_cast<int>(list.items.size()) - 1;
}

void WindowModel::SetItems(Control control, std::vector<ListItem> items, int current) {
    ControlState& list = ListBox(control);
    list.items = std::move(items);
    const int count = static_cast<int>(list.items.size());
    // An out-of-range current falls back to row 0, and an empty list has -1.
    list.current = count == 0 ? -1 : (current >= 0 && current < count ? current : 0);
    Notify(WindowChange::Aspect::Items, control);
}

void WindowModel::RemoveItem(Control control, int row) {
    ControlState& list = ListBox(control);
    const int count = static_cast<int>(list.items.size());
    if (row < 0 || row >= count) return;
    list.items.erase(list.items.begin() + row);
    // current moves down when the removed row was above it, or when current was the last row. With
    // three items and current 2, removing row 2 leaves current 1; removing row 0 with current 0
    // leaves current 0, now the old row 1.
    if (row < list.current || list.current == count - 1) --list.current;
    if (list.items.empty()) list.current = -1;
    Notify(WindowChange::Aspect::Items, control);
}

int WindowModel::ItemCount(Control control) const { return static_cast<int>(ListBox(control).items.size()); }

std::string WindowModel::ItemText(Control control, int row) const {
    const ControlState& list = ListBox(control);
    return row >= 0 && row < static_cast<int>(list.items.size()) ? list.items[row].text : std::string();
}

int WindowModel::ItemData(Control control, int row) const {
    const ControlState& list = ListBox(control);
    return row >= 0 && row < static_cast<int>(list.items.size()) ? list.items[row].data : 0;
}

void WindowModel::SetItemText(Control control, int row, std::string text) {
    ControlState& list = ListBox(control);
    // The same line again is no change: nothing is told anew.
    if (row < 0 || row >= static_cast<int>(list.items.size()) || list.items[row].text == text) return;
    list.items[row].text = std::move(text);
    Notify(WindowChange::Aspect::Items, control);
}

void WindowModel::SetItemData(Control control, int row, int data) {
    ControlState& list = ListBox(control);
    if (row < 0 || row >= static_cast<int>(list.items.size())) return;
    // Unlike SetItemText, this tells listeners even when data is unchanged.
    list.items[row].data = data;
    Notify(WindowChange::Aspect::Items, control);
}

void WindowModel::SetCurrent(Control control, int row) {
    ControlState& list = ListBox(control);
    // An out-of-range row is ignored; the same row again is still told.
    if (row < 0 || row >= static_cast<int>(list.items.size())) return;
    list.current = row;
    Notify(WindowChange::Aspect::Current, control);
}

int WindowModel::Current(Control control) const { return ListBox(control).current; }

// ---- Menus

int WindowModel::MenuIndex(std::string_view caption) const {
    for (size_t i = 0; i < menus_.size(); ++i)
        if (menus_[i].caption == caption) return static_cast<int>(i);
    return -1;
}

int WindowModel::MenuAt(std::string_view caption) const {
    int index = MenuIndex(caption);
    if (index < 0) throw std::invalid_argument("no menu item " + GbkToUtf8(caption));
    return index;
}

bool WindowModel::HasSubmenu(int index) const {
    // An item has a submenu when any item names it as parent.
    for (const MenuItem& item : menus_)
        if (item.parent == index) return true;
    return false;
}

bool WindowModel::MenuReachable(int index) const {
    // Walks up the parents to the bar; a disabled or hidden item anywhere on the way makes the
    // item unreachable.
    for (int at = index; at >= 0; at = menus_[at].parent)
        if (!menus_[at].enabled || !menus_[at].visible) return false;
    return true;
}

void WindowModel::SetMenuEnabled(std::string_view caption, bool enabled) {
    int index = MenuAt(caption);
    menus_[index].enabled = enabled;
    // Menu changes are told by menu index; the control field carries InputBox.
    Notify(WindowChange::Aspect::Menu, Control::InputBox, false, index);
}

void WindowModel::SetMenuChecked(std::string_view caption, bool checked) {
    int index = MenuAt(caption);
    menus_[index].checked = checked;
    Notify(WindowChange::Aspect::Menu, Control::InputBox, false, index);
}

void WindowModel::SetMenuCaption(std::string_view caption, std::string newCaption) {
    int index = MenuAt(caption);
    // From now on the item is found by its new caption; its shortcut stays.
    menus_[index].caption = std::move(newCaption);
    Notify(WindowChange::Aspect::Menu, Control::InputBox, false, index);
}

void WindowModel::SetMenuVisible(std::string_view caption, bool visible) {
    int index = MenuAt(caption);
    menus_[index].visible = visible;
    Notify(WindowChange::Aspect::Menu, Control::InputBox, false, index);
}

// ---- The window

void WindowModel::SetCaption(std::string caption) {
    caption_ = std::move(caption);
    Notify(WindowChange::Aspect::Caption);
}

void WindowModel::SetIcon(std::string name) {
    icon_ = std::move(name);
    Notify(WindowChange::Aspect::Icon);
}

void WindowModel::SetWindowVisible(bool visible) {
    windowVisible_ = visible;
    Notify(WindowChange::Aspect::WindowVisible);
}

void WindowModel::ShowTrayIcon(std::string tip) {
    trayShown_ = true;
    trayTip_ = std::move(tip);
    Notify(WindowChange::Aspect::Tray);
}

void WindowModel::RemoveTrayIcon() {
    trayShown_ = false;
    Notify(WindowChange::Aspect::Tray);
}

void WindowModel::Destroy() {
    if (destroyed_) return;
    destroyed_ = true;
    Notify(WindowChange::Aspect::Destroyed);
}

// ---- What the person does

bool WindowModel::PressKey(Control control, int keyCode, int modifiers) {
    const ControlState& state = State(control);
    // True when the key reached the model, whether or not keyPressed is set.
    if (destroyed_ || !windowVisible_ || !state.enabled || !state.visible) return false;
    if (events.keyPressed) GuardEvent([&] { events.keyPressed(control, keyCode, modifiers); });
    return true;
}

bool WindowModel::PressKeyInFocus(int keyCode, int modifiers) {
    return focus_ && PressKey(*focus_, keyCode, modifiers);
}

bool WindowModel::ChooseMenu(std::string_view caption) {
    int index = MenuAt(caption);
    // An item that opens a submenu cannot be chosen, nor any item below a disabled or hidden one.
    if (destroyed_ || !windowVisible_ || !MenuReachable(index) || HasSubmenu(index)) return false;
    // A copy, so the handler gets the caption as chosen even if it renames the item.
    const std::string chosen = menus_[index].caption;
    if (events.menuChosen) GuardEvent([&] { events.menuChosen(chosen); });
    return true;
}

bool WindowModel::RequestClose() {
    if (destroyed_) return true;
    bool closes = true;
    if (events.canClose) {
        closes = false;   // a fatal error inside the query keeps the window; the handler ends the program
        GuardEvent([&] { closes = events.canClose(); });
    }
    if (closes) Destroy();
    return closes;
}

void WindowModel::TrayActivated(int kind) {
    if (!trayShown_ || destroyed_) return;
    if (events.tray) GuardEvent([&] { events.tray(kind); });
}

void WindowModel::UserTyped(Control control, std::string text, int caret) {
    if (control == Control::DisplayBox) return;   // read-only
    ControlState& box = EditBox(control);
    // What the person typed always counts as a new text, never as lines added.
    box.text = std::move(text);
    TextReplaced(box);
    box.caret = CaretBoundary(box.text, caret);
    Notify(WindowChange::Aspect::Text, control, true);
}

void WindowModel::UserMovedCaret(Control control, int caret) {
    ControlState& box = EditBox(control);
    box.caret = CaretBoundary(box.text, caret);
    Notify(WindowChange::Aspect::Caret, control, true);
}

void WindowModel::UserSelected(Control control, int row) {
    ControlState& list = ListBox(control);
    // The same row again changes nothing and raises no event; listeners are told before selected
    // runs.
    if (row < 0 || row >= static_cast<int>(list.items.size()) || row == list.current) return;
    list.current = row;
    Notify(WindowChange::Aspect::Current, control, true);
    if (events.selected) GuardEvent([&] { events.selected(control, row); });
}

void WindowModel::UserFocused(std::optional<Control> control) {
    // nullopt means no control has focus; the change then carries InputBox as its control.
    if (focus_ == control) return;
    focus_ = control;
    Notify(WindowChange::Aspect::Focus, control.value_or(Control::InputBox), true);
}

}  // namespace lc
