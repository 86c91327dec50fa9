#pragma once
// The main window as the game sees it: four named controls, the menu tree, the caption, the
// icon and the tray icon. The model is the truth; the Qt view mirrors it and reports what the
// person does (keys, menu choices, typing, moving the current row, focus, closing, the tray).
// Tests drive the same calls the view makes. All texts are GBK. Window thread only.
#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lc {

enum class Control { InputBox, DisplayBox, MoveList, SelectionList };
inline constexpr int kControlCount = 4;
inline constexpr std::array<Control, kControlCount> kAllControls = {
    Control::InputBox, Control::DisplayBox, Control::MoveList, Control::SelectionList};

// The control's name in the window ("输入编辑框", "显示编辑框", "移动列表框", "选择列表框").
std::string ControlName(Control control);
std::optional<Control> FindControl(std::string_view name);
inline bool IsListBox(Control control) {
    return control == Control::MoveList || control == Control::SelectionList;
}

// Modifier sum of a key event: none 0, else the sum of these.
inline constexpr int kModCtrl = 1;
inline constexpr int kModShift = 2;
inline constexpr int kModAlt = 4;

// Windows virtual-key codes as the key events carry them (letters and digits are their ASCII
// capitals and digits).
namespace vk {
inline constexpr int kBack = 8, kTab = 9, kReturn = 13, kShift = 16, kControl = 17, kMenu = 18,
                     kEscape = 27, kSpace = 32, kPrior = 33, kNext = 34, kEnd = 35, kHome = 36,
                     kLeft = 37, kUp = 38, kRight = 39, kDown = 40, kInsert = 45, kDelete = 46,
                     k0 = 48, kA = 65, kNumpad0 = 96, kF1 = 112;
}  // namespace vk

// The window program's icon; the view paints it.
inline constexpr std::string_view kProgramIcon = "liecheng";

struct ListItem {
    std::string text;
    int data = 0;
    bool operator==(const ListItem&) const = default;
};

struct ControlState {
    bool enabled = true;
    bool visible = true;
    std::string text;              // edit boxes; lines end in CR LF
    int caret = 0;                 // edit boxes: byte offset of the caret in text
    // Edit boxes, how the text came to be, so that a view keeps up with what is added alone:
    // textSerial changes whenever the text is replaced rather than added to; since then,
    // droppedBytes bytes, droppedBreaks line breaks among them, went off its front.
    uint64_t textSerial = 0;
    uint64_t droppedBytes = 0;
    uint64_t droppedBreaks = 0;
    std::vector<ListItem> items;   // list boxes
    int current = -1;              // list boxes: 0-based current row; -1 only while empty
};

struct MenuItem {
    std::string caption;   // with its & accelerator
    std::string shortcut;  // the key that chooses it from anywhere in the window ("F9", "Ctrl+I"), if any
    int parent = -1;       // index of the menu holding it; -1 on the menu bar
    bool checkable = false;
    bool enabled = true;
    bool checked = false;
    bool visible = true;
};

// What changed, for the view. byUser: the view reported it, so the widget already shows it.
struct WindowChange {
    enum class Aspect {
        Text, Caret, Enabled, Visible, Items, Current, Focus, Menu,
        Caption, Icon, WindowVisible, Tray, Destroyed
    };
    Aspect aspect;
    Control control = Control::InputBox;   // for the control aspects
    int menu = -1;                         // for Menu: index into Menus()
    bool byUser = false;
};

// The game's handlers. Each runs guarded: a fatal run-time error inside goes to the fatal handler.
struct WindowEvents {
    std::function<void(Control control, int keyCode, int modifiers)> keyPressed;
    std::function<void(Control control, int row)> selected;   // the person moved the current row
    std::function<void(const std::string& caption)> menuChosen;
    std::function<bool()> canClose;                            // unset: the window closes
    std::function<void(int kind)> tray;                        // 1 click, 2 double click
};

class WindowModel {
public:
    WindowModel();

    WindowEvents events;

    // ---- Controls. Text calls are for the edit boxes, item calls for the list boxes; the
    // wrong kind of control is a programming error (std::invalid_argument).
    const ControlState& State(Control control) const { return controls_[Index(control)]; }

    // An edit box keeps at most this many bytes: past them, the oldest lines go, a quarter of
    // them at a time (a single line stays whole).
    static constexpr size_t kTextKept = size_t{1} << 20;

    // The caret goes to the start. A text that is the old one with lines added below it (after
    // a line break) counts as an addition.
    void SetText(Control control, std::string text);
    // Adds to the end; the caret goes to the start, as SetText does. The cost is that of what is
    // added, whatever the box holds.
    void AppendText(Control control, std::string_view added);
    const std::string& Text(Control control) const;
    void SetCaret(Control control, int offset);         // clipped, never inside a character
    int Caret(Control control) const;

    void SetEnabled(Control control, bool enabled);     // disabling the focused control drops the focus
    bool Enabled(Control control) const { return State(control).enabled; }
    void SetVisible(Control control, bool visible);     // so does hiding it
    bool Visible(Control control) const { return State(control).visible; }

    // False (and the focus stays) when the control is disabled or hidden.
    bool SetFocus(Control control);
    std::optional<Control> Focus() const { return focus_; }

    // A list box always has a current row while it holds items. Rows outside the list read as
    // "" and 0 and are ignored by the setters, as a list box does.
    void ClearItems(Control control);
    int AddItem(Control control, std::string text, int data = 0);   // returns the new row
    void SetItems(Control control, std::vector<ListItem> items, int current = 0);
    void RemoveItem(Control control, int row);
    int ItemCount(Control control) const;
    std::string ItemText(Control control, int row) const;
    int ItemData(Control control, int row) const;
    void SetItemText(Control control, int row, std::string text);
    void SetItemData(Control control, int row, int data);
    void SetCurrent(Control control, int row);
    int Current(Control control) const;

    // ---- Menus, by caption. An unknown caption is a programming error (std::invalid_argument).
    const std::vector<MenuItem>& Menus() const { return menus_; }
    int MenuIndex(std::string_view caption) const;   // -1 when unknown
    void SetMenuEnabled(std::string_view caption, bool enabled);
    void SetMenuChecked(std::string_view caption, bool checked);
    void SetMenuVisible(std::string_view caption, bool visible);
    // Renames an item; from then on it is addressed by its new caption.
    void SetMenuCaption(std::string_view caption, std::string newCaption);
    bool MenuEnabled(std::string_view caption) const { return menus_[MenuAt(caption)].enabled; }
    bool MenuChecked(std::string_view caption) const { return menus_[MenuAt(caption)].checked; }
    bool MenuVisible(std::string_view caption) const { return menus_[MenuAt(caption)].visible; }
    // True when the person can reach the item: it and every menu above it enabled and visible.
    bool MenuReachable(int index) const;

    // ---- The window.
    void SetCaption(std::string caption);
    const std::string& Caption() const { return caption_; }
    void SetIcon(std::string name);
    const std::string& Icon() const { return icon_; }
    void SetWindowVisible(bool visible);
    bool WindowVisible() const { return windowVisible_; }
    void ShowTrayIcon(std::string tip);
    void RemoveTrayIcon();
    bool TrayIconShown() const { return trayShown_; }
    const std::string& TrayTip() const { return trayTip_; }
    // Destroys the window without the close query (the quit command); the loop then ends.
    void Destroy();
    bool Destroyed() const { return destroyed_; }

    // ---- What the person does. The view calls these; so do tests.
    // A key reaches a control only while the window is shown and the control enabled and visible.
    bool PressKey(Control control, int keyCode, int modifiers = 0);
    bool PressKeyInFocus(int keyCode, int modifiers = 0);
    // A menu command reaches the game only when the item is reachable and is not a submenu.
    bool ChooseMenu(std::string_view caption);
    // The close query: true when the window closes (it is then destroyed).
    bool RequestClose();
    void TrayActivated(int kind);
    void UserTyped(Control control, std::string text, int caret);
    void UserMovedCaret(Control control, int caret);
    void UserSelected(Control control, int row);   // raises the selected event when the row changes
    void UserFocused(std::optional<Control> control);

    // ---- Mirroring. Listeners must not change the model from inside the notification.
    using ChangeListener = std::function<void(const WindowChange&)>;
    int AddChangeListener(ChangeListener listener);   // returns an id for RemoveChangeListener
    void RemoveChangeListener(int id);

private:
    static int Index(Control control) { return static_cast<int>(control); }
    ControlState& EditBox(Control control);
    const ControlState& EditBox(Control control) const;
    ControlState& ListBox(Control control);
    const ControlState& ListBox(Control control) const;
    int MenuAt(std::string_view caption) const;
    bool HasSubmenu(int index) const;
    void DropFocusFrom(Control control);
    void Notify(WindowChange::Aspect aspect, Control control = Control::InputBox, bool byUser = false,
                int menu = -1);

    std::array<ControlState, kControlCount> controls_;
    std::optional<Control> focus_;
    std::vector<MenuItem> menus_;
    std::string caption_;
    std::string icon_;
    bool windowVisible_ = true;
    bool trayShown_ = false;
    std::string trayTip_;
    bool destroyed_ = false;
    std::vector<std::pair<int, ChangeListener>> listeners_;
    int nextListenerId_ = 1;
};

}  // namespace lc
