#pragma once
// The main window on Qt Widgets. It mirrors the WindowModel (the truth) into an input box and
// a read-only display box (QTextEdit), two list boxes (QListWidget), the menu bar and the tray
// icon, and hands what the person does back to the model: key presses as virtual-key codes,
// typing, the current row, focus, menu commands, closing and the tray. Changes the game makes
// are gathered and applied at once before the next input and after every event the game handles.
#include <QMainWindow>
#include <QString>
#include <QTimer>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/qt/qt_dialogs.h"
#include "platform/window_model.h"

class QAction;
class QListWidget;
class QMenu;
class QSystemTrayIcon;
class QTextEdit;

namespace lc {

class DisplayBoxEdit;
class ScreenReaderNotices;

class MainWindowView : public QMainWindow, public DialogWatch {
    Q_OBJECT

public:
    explicit MainWindowView(WindowModel& model, QWidget* parent = nullptr);
    ~MainWindowView() override;

    QWidget* ControlWidget(Control control) const;
    QAction* MenuAction(int menuIndex) const { return actions_[menuIndex]; }
    QSystemTrayIcon* TrayIcon() const { return tray_; }   // null where there is no tray
    // Applies the model's pending changes now.
    void MirrorNow();

    // While a box of the game is open, the display box's new text waits, so that the screen
    // reader reads the box first. What came meanwhile, and what the answer brings, is told as a
    // notice while the answered box still stands, and the box goes once the window has shown
    // it: the reader hears it before it names the window that the box gives back.
    void DialogOpening() override;
    void DialogAnswered(std::function<void()> close, const QString& said) override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    struct Pending {
        std::array<unsigned, kControlCount> controls{};
        std::vector<bool> menus;
        unsigned window = 0;
        bool any = false;
    };

    void BuildControls();
    void BuildMenus();
    void OnModelChanged(const WindowChange& change);
    void MarkAll();
    // Mirrors what is pending once the loop comes back.
    void MirrorSoon();
    void MirrorControl(Control control, unsigned aspects);
    // A place in the display box's text as the model counts it: the text's serial, and bytes
    // from the start of that text, those since dropped off its front included.
    struct TextMark {
        uint64_t serial = 0;
        uint64_t end = 0;
        bool operator==(const TextMark&) const = default;
    };
    // Where the model's display text ends now.
    TextMark ModelEnd() const;
    // Whether the model's text, as it is now, holds the text up to to, and that is the text up
    // to from with lines added below it.
    bool Extends(const TextMark& from, const TextMark& to) const;
    // The model's display text between two places of Extends.
    QString ModelText(const TextMark& from, const TextMark& to) const;
    // Brings the display box to the model's text by adding what it lacks (all of it, when what
    // it shows is not the start of the model's text), for the screen reader to hear. What went
    // off the front of the model's text goes off the box's too.
    void SyncDisplayText();
    // Drops the lines that went off the front of the model's text from the display box's, unless
    // the screen reader has an addition still to read: it finds each by its place in the text,
    // and would read the lines that moved there instead, again.
    void DropHeldLines();
    // Whether a new text that replaces the model's goes in below what the display box shows: the
    // screen reader has still to come to that, and finds it by its place. The old lines go once
    // it has come to the new text (DropHeldLines), or at once when they are more than the game
    // keeps (the reader has stopped reading the box).
    bool NewTextGoesBelow() const;
    // The display box shows nothing.
    void ClearDisplayBox();
    // The caret of the display box, as the model counts it.
    int DisplayCaretInModel() const;
    // Tells the screen reader, as a notice, what it has not heard of the text up to upTo (the
    // model's, or what the display box shows) while the keyboard is elsewhere than the display
    // box; anew: all of it, a new message.
    void TellUnheard(const TextMark& upTo, bool anew);
    // What the text up to upTo adds to what the screen reader was told of the display box (all
    // of it, when it does not add lines below, or anew).
    QString NewsOf(const TextMark& upTo, bool anew = false) const;
    // Whether the model's new display text waits for the screen reader (see DisplayBoxEdit::Unread).
    bool HoldForReader();
    // Whether it waits for an open box.
    bool HoldForDialog();
    // Whether an answered box still stands in front of the window.
    bool BackFromDialog() const;
    // Closes it, unless another box is open.
    void CloseAnsweredDialog();
    // Lets a waiting display text in.
    void ReleaseHeldText();
    // Takes what the screen reader was not told off the end of the display box (from heard_ on).
    void TakeOutUnheard();
    // The screen reader asked the display box for a line: it is there.
    void ReaderCame();
    // Where the model's display text from `from` on (its start, when it does not extend that)
    // to upTo goes on past the lines that said holds.
    TextMark PastLinesSaid(const TextMark& from, const TextMark& upTo, const QString& said) const;
    bool ReaderInDisplayBox() const;
    void OnDisplayBoxFocused(Qt::FocusReason reason);
    void MirrorMenu(int index);
    void MirrorFocus();
    void MirrorWindowVisible();
    void MirrorTray();
    void OnMenuTriggered(int index);
    void OnTyped(Control control);
    void OnCaretMoved(Control control);
    void OnRowChanged(Control control, int row);
    void OnFocusChanged(QWidget* now);
    std::optional<Control> ControlOf(const QObject* object) const;

    WindowModel& model_;
    QTextEdit* inputBox_ = nullptr;
    DisplayBoxEdit* displayBox_ = nullptr;
    QListWidget* moveList_ = nullptr;
    QListWidget* selectionList_ = nullptr;
    std::vector<QAction*> actions_;
    std::vector<QMenu*> menus_;
    QSystemTrayIcon* tray_ = nullptr;
    Pending pending_;
    bool mirroring_ = false;
    bool minimizedForTray_ = false;
    bool displayTextHeld_ = false;
    int dialogsOpen_ = 0;
    std::function<void()> closeDialog_;   // closes the answered box that still stands
    QString boxSaid_;   // what that box said
    bool readerReads_ = false;   // the screen reader has read a message that went in unread
    QTimer readerWait_;
    TextMark shown_;                     // the end of what the display box shows
    uint64_t shownDroppedBreaks_ = 0;    // the model's line breaks dropped off its front
    int heldLines_ = 0;                  // of those, the lines the display box still shows
    TextMark heard_;                     // how far the screen reader was told the display text
    // What an answered box brought for the display box, told as a notice while the box stood:
    // where it starts past the lines the box said, where it ends, and the notice. A reader far
    // behind drops that notice as the focus comes back; once it has come to the box and has not
    // spoken the notice, it is told the news there.
    struct ToldAsABoxWent {
        TextMark from, upTo;
        int notice = 0;
    };
    std::optional<ToldAsABoxWent> toldAsABoxWent_;
    std::unique_ptr<ScreenReaderNotices> notices_;
    int listenerId_ = 0;
};

}  // namespace lc
