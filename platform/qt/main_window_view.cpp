#include "platform/qt/main_window_view.h"

#include <QAccessible>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QKeySequence>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QProxyStyle>
#include <QStatusBar>
#include <QSystemTrayIcon>
#include <QTextEdit>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <limits>
#include <string_view>
#include <utility>

#include "platform/qt/display_box_accessible.h"
#include "platform/qt/menu_chord_alt.h"
#include "platform/qt/menu_letters.h"
#include "platform/qt/qt_text.h"
#include "platform/qt/screen_reader_notices.h"
#include "platform/qt/virtual_key.h"

namespace lc {
namespace {

// How long a text waits at most for the screen reader to read the message it replaces: a
// reader that has read messages before is only behind (a loaded machine), and is given longer.
constexpr int kReaderWaitMs = 1500;
constexpr int kReadingReaderWaitMs = 6000;

enum ControlAspect : unsigned { kText = 1, kCaret = 2, kEnabled = 4, kVisible = 8, kItems = 16, kCurrent = 32 };
enum WindowAspect : unsigned {
    kCaption = 1, kIcon = 2, kWindowVisible = 4, kTray = 8, kFocus = 16, kDestroyed = 32
};

// The lines that said holds, trimmed, without the empty ones.
QStringList LinesOf(const QString& said) {
    QStringList lines;
    for (const QString& line : said.split(QLatin1Char('\n')))
        if (!line.trimmed().isEmpty()) lines << line.trimmed();
    return lines;
}

// text without the lines that said holds.
QString WithoutLinesOf(const QString& text, const QString& said) {
    const QStringList saidLines = LinesOf(said);
    QStringList kept;
    for (const QString& line : text.split(QLatin1Char('\n')))
        if (!saidLines.contains(line.trimmed())) kept << line;
    return kept.join(QLatin1Char('\n'));
}

unsigned ControlBit(WindowChange::Aspect aspect) {
    switch (aspect) {
        case WindowChange::Aspect::Text: return kText | kCaret;
        case WindowChange::Aspect::Caret: return kCaret;
        case WindowChange::Aspect::Enabled: return kEnabled;
        case WindowChange::Aspect::Visible: return kVisible;
        case WindowChange::Aspect::Items: return kItems | kCurrent;
        case WindowChange::Aspect::Current: return kCurrent;
        default: return 0;
    }
}

unsigned WindowBit(WindowChange::Aspect aspect) {
    switch (aspect) {
        case WindowChange::Aspect::Caption: return kCaption;
        case WindowChange::Aspect::Icon: return kIcon | kTray;
        case WindowChange::Aspect::WindowVisible: return kWindowVisible;
        case WindowChange::Aspect::Tray: return kTray;
        case WindowChange::Aspect::Focus: return kFocus;
        case WindowChange::Aspect::Destroyed: return kDestroyed;
        default: return 0;
    }
}

// The input box holds one line: pasted line breaks become spaces.
class OneLineEdit : public QTextEdit {
public:
    using QTextEdit::QTextEdit;

protected:
    void insertFromMimeData(const QMimeData* source) override {
        QString text = source->text();
        text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
        insertPlainText(text);
    }
};

// A list box that tells the screen reader about its current row only while it has the focus,
// and tells it when it takes the focus, so that the focus is always where the keyboard is and
// a list is announced with its current line.
class ListBox : public QListWidget {
public:
    using QListWidget::QListWidget;

protected:
    void currentChanged(const QModelIndex& current, const QModelIndex& previous) override {
        // QListView reports the new current row as focused even when the list is not.
        if (hasFocus()) {
            QListWidget::currentChanged(current, previous);
        } else {
            QAbstractItemView::currentChanged(current, previous);
        }
    }
    void focusInEvent(QFocusEvent* event) override {
        QListWidget::focusInEvent(event);
        // After the widget's own focus event, which Qt sends once this handler has run.
        QMetaObject::invokeMethod(this, [this] { AnnounceCurrentRow(); }, Qt::QueuedConnection);
    }

private:
    void AnnounceCurrentRow() {
        if (!hasFocus() || !currentIndex().isValid() || !QAccessible::isActive()) return;
        QAccessibleEvent event(this, QAccessible::Focus);
        event.setChild(currentRow());   // no row is ever hidden
        QAccessible::updateAccessibility(&event);
    }
};

// Alt pressed and released alone opens the menu bar, as the game's texts tell the player.
class AltKeyMenuStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override {
        if (hint == QStyle::SH_MenuBar_AltKeyNavigation) return 1;
        return QProxyStyle::styleHint(hint, option, widget, returnData);
    }
};

// Whether state changes lines of the list other than its current one, which stays. (The same
// list again is a new one, and is told again.)
bool KeepsCurrentRow(const QListWidget& list, const ControlState& state) {
    const int current = list.currentRow();
    if (list.count() != static_cast<int>(state.items.size()) || current < 0 || current != state.current) return false;
    bool othersChange = false;
    for (int row = 0; row < list.count(); ++row) {
        const bool same = list.item(row)->text() == ToQt(state.items[row].text) &&
                          list.item(row)->data(Qt::UserRole).toInt() == state.items[row].data;
        if (row == current && !same) return false;
        othersChange |= !same;
    }
    return othersChange;
}

QIcon ProgramIcon() {
    QPixmap picture(32, 32);
    picture.fill(QColor(128, 24, 16));
    QPainter painter(&picture);
    painter.setPen(QPen(QColor(240, 200, 64), 3));
    painter.drawRect(4, 4, 23, 23);
    painter.fillRect(11, 11, 10, 10, QColor(240, 200, 64));
    return QIcon(picture);
}

}  // namespace

MainWindowView::MainWindowView(WindowModel& model, QWidget* parent) : QMainWindow(parent), model_(model) {
    InstallDisplayBoxAccessible();
    BuildControls();
    BuildMenus();
    notices_ = std::make_unique<ScreenReaderNotices>(statusBar());
    if (QSystemTrayIcon::isSystemTrayAvailable()) {
        tray_ = new QSystemTrayIcon(this);
        connect(tray_, &QSystemTrayIcon::activated, this, [this](QSystemTrayIcon::ActivationReason reason) {
            int kind = reason == QSystemTrayIcon::Trigger       ? 1
                       : reason == QSystemTrayIcon::DoubleClick ? 2
                       : reason == QSystemTrayIcon::MiddleClick ? 3
                                                                : 4;
            model_.TrayActivated(kind);
            MirrorNow();
        });
    }
    readerWait_.setSingleShot(true);
    connect(&readerWait_, &QTimer::timeout, this, [this] {
        displayBox_->ForgetUnread();
        ReleaseHeldText();
    });
    // The reader asks from its own calls into the box: the text goes in after them. Having come
    // to a message's last line it asks on about the message: lines that go off the front of the
    // box would move it under the reader, and go a while later.
    displayBox_->onRead = [this] {
        readerReads_ = true;
        QMetaObject::invokeMethod(this, [this] { ReleaseHeldText(); }, Qt::QueuedConnection);
        QTimer::singleShot(kReaderWaitMs, this, [this] { DropHeldLines(); });
    };
    displayBox_->onAsked = [this] {
        if (toldAsABoxWent_) QMetaObject::invokeMethod(this, [this] { ReaderCame(); }, Qt::QueuedConnection);
    };
    connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) { OnFocusChanged(now); });
    listenerId_ = model_.AddChangeListener([this](const WindowChange& change) { OnModelChanged(change); });
    resize(800, 600);
    MarkAll();
    MirrorNow();
}

MainWindowView::~MainWindowView() {
    // The widgets die after this body and may pass the focus on while they go.
    disconnect(qApp, nullptr, this, nullptr);
    model_.RemoveChangeListener(listenerId_);
}

void MainWindowView::BuildControls() {
    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    inputBox_ = new OneLineEdit(central);
    displayBox_ = new DisplayBoxEdit(central);
    moveList_ = new ListBox(central);
    selectionList_ = new ListBox(central);

    for (QTextEdit* box : {inputBox_, static_cast<QTextEdit*>(displayBox_)}) {
        box->setAcceptRichText(false);
        box->setTabChangesFocus(true);
        box->setUndoRedoEnabled(false);
    }
    inputBox_->setLineWrapMode(QTextEdit::NoWrap);
    inputBox_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    inputBox_->setFixedHeight(inputBox_->fontMetrics().lineSpacing() + 2 * inputBox_->frameWidth() + 8);
    // Read-only, but the caret stays so that the text can be read line by line.
    displayBox_->setReadOnly(true);
    displayBox_->setTextInteractionFlags(Qt::TextSelectableByKeyboard | Qt::TextSelectableByMouse);
    for (QListWidget* list : {moveList_, selectionList_}) list->setSelectionMode(QAbstractItemView::SingleSelection);
    moveList_->setFixedHeight(moveList_->fontMetrics().lineSpacing() * 3 + 2 * moveList_->frameWidth() + 8);

    layout->addWidget(inputBox_);
    layout->addWidget(displayBox_, 3);
    layout->addWidget(moveList_);
    layout->addWidget(selectionList_, 2);
    setCentralWidget(central);

    for (Control control : kAllControls) {
        QWidget* widget = ControlWidget(control);
        widget->setObjectName(ToQt(ControlName(control)));
        widget->setAccessibleName(ToQt(ControlName(control)));
        widget->installEventFilter(this);
    }
    for (Control control : {Control::InputBox, Control::DisplayBox}) {
        auto* box = static_cast<QTextEdit*>(ControlWidget(control));
        connect(box, &QTextEdit::textChanged, this, [this, control] { OnTyped(control); });
        connect(box, &QTextEdit::cursorPositionChanged, this, [this, control] { OnCaretMoved(control); });
    }
    for (Control control : {Control::MoveList, Control::SelectionList}) {
        auto* list = static_cast<QListWidget*>(ControlWidget(control));
        connect(list, &QListWidget::currentRowChanged, this, [this, control](int row) { OnRowChanged(control, row); });
    }
}

void MainWindowView::BuildMenus() {
    auto* style = new AltKeyMenuStyle;
    style->setParent(menuBar());
    menuBar()->setStyle(style);
    auto* letters = new MenuLetters(this);
    auto* chordAlt = new MenuChordAlt(this);
    const auto& items = model_.Menus();
    actions_.assign(items.size(), nullptr);
    menus_.assign(items.size(), nullptr);
    std::vector<bool> hasChildren(items.size(), false);
    for (const MenuItem& item : items)
        if (item.parent >= 0) hasChildren[item.parent] = true;
    for (size_t i = 0; i < items.size(); ++i) {
        const QString caption = ToQt(items[i].caption);
        if (items[i].parent < 0 || hasChildren[i]) {
            QMenu* menu = items[i].parent < 0 ? menuBar()->addMenu(caption) : menus_[items[i].parent]->addMenu(caption);
            menu->installEventFilter(letters);
            menu->installEventFilter(chordAlt);
            menus_[i] = menu;
            actions_[i] = menu->menuAction();
        } else {
            QAction* action = menus_[items[i].parent]->addAction(caption);
            action->setCheckable(items[i].checkable);
            if (!items[i].shortcut.empty()) action->setShortcut(QKeySequence(QString::fromStdString(items[i].shortcut)));
            connect(action, &QAction::triggered, this, [this, i] { OnMenuTriggered(static_cast<int>(i)); });
            actions_[i] = action;
        }
    }
}

QWidget* MainWindowView::ControlWidget(Control control) const {
    switch (control) {
        case Control::InputBox: return inputBox_;
        case Control::DisplayBox: return displayBox_;
        case Control::MoveList: return moveList_;
        case Control::SelectionList: return selectionList_;
    }
    return nullptr;
}

std::optional<Control> MainWindowView::ControlOf(const QObject* object) const {
    for (Control control : kAllControls)
        if (ControlWidget(control) == object) return control;
    return std::nullopt;
}

// ---- Model to widgets

void MainWindowView::OnModelChanged(const WindowChange& change) {
    if (change.byUser) return;   // the widget shows it already
    if (change.aspect == WindowChange::Aspect::Menu) {
        pending_.menus.resize(actions_.size());
        pending_.menus[change.menu] = true;
    } else if (unsigned bit = ControlBit(change.aspect)) {
        pending_.controls[static_cast<int>(change.control)] |= bit;
    } else {
        pending_.window |= WindowBit(change.aspect);
    }
    MirrorSoon();
}

void MainWindowView::MarkAll() {
    pending_.controls.fill(kText | kCaret | kEnabled | kVisible | kItems | kCurrent);
    pending_.menus.assign(actions_.size(), true);
    pending_.window = kCaption | kIcon | kTray | kFocus;
    pending_.any = true;
}

void MainWindowView::MirrorNow() {
    if (!pending_.any) {
        CloseAnsweredDialog();
        return;
    }
    Pending pending = std::move(pending_);
    pending_ = Pending{};
    mirroring_ = true;
    if (pending.window & kCaption) setWindowTitle(ToQt(model_.Caption()));
    if (pending.window & kIcon) setWindowIcon(model_.Icon().empty() ? QIcon() : ProgramIcon());
    for (size_t i = 0; i < pending.menus.size(); ++i)
        if (pending.menus[i]) MirrorMenu(static_cast<int>(i));
    // The focus moves before the lists and the display box change: Qt tells the screen reader
    // about the rows of a list that has the focus, and the display box's new text must arrive
    // in a box that already has the focus, to be heard as its news. What the new text replaces
    // goes before the focus; the same text again is a new message too, and is heard again. New
    // text that stays where the keyboard is not is told as a notice, before a list that takes
    // the focus is; so is text that an answered box still stands in front of.
    // Controls enabled or shown come before the focus, which may go to them; those disabled or
    // hidden after it, as Qt would pass the focus from them through a neighbour, read out too.
    bool controlsChanged = false;
    std::vector<Control> losing;
    for (Control control : kAllControls) {
        const unsigned shown = pending.controls[static_cast<int>(control)] & (kEnabled | kVisible);
        if (!shown) continue;
        controlsChanged = true;
        const ControlState& state = model_.State(control);
        if (state.enabled && state.visible)
            MirrorControl(control, shown);
        else
            losing.push_back(control);
    }
    bool displayText = (pending.controls[static_cast<int>(Control::DisplayBox)] & kText) != 0;
    if (displayText && (HoldForDialog() || HoldForReader())) {
        pending.controls[static_cast<int>(Control::DisplayBox)] &= ~(kText | kCaret);
        displayText = false;
    }
    // New text that comes while the keyboard is in the display box goes in before the keyboard
    // leaves it: the screen reader hears it there, as it hears all the box adds, however far
    // behind it is. (A reader far behind keeps only what the object it is in says and where the
    // focus goes: it drops a notice shown just before a focus move.)
    const bool intoFocusedBox = displayText && ReaderInDisplayBox() && !BackFromDialog();
    if (displayText) {
        pending.controls[static_cast<int>(Control::DisplayBox)] &= ~(kText | kCaret);
        const TextMark end = ModelEnd();
        const bool anew = !Extends(shown_, end);
        if (anew && !NewTextGoesBelow()) ClearDisplayBox();
        if (intoFocusedBox)
            SyncDisplayText();
        else if (model_.Focus() != Control::DisplayBox || BackFromDialog())
            TellUnheard(end, anew);
    }
    if ((pending.window & kFocus) || controlsChanged) MirrorFocus();
    for (Control control : losing) MirrorControl(control, pending.controls[static_cast<int>(control)] & (kEnabled | kVisible));
    if (!losing.empty()) MirrorFocus();
    for (Control control : kAllControls) {
        const unsigned aspects = pending.controls[static_cast<int>(control)] & ~(kEnabled | kVisible);
        if (aspects) MirrorControl(control, aspects);
    }
    if (displayText && !intoFocusedBox) SyncDisplayText();
    if (pending.window & kTray) MirrorTray();
    if (pending.window & kWindowVisible) MirrorWindowVisible();
    mirroring_ = false;
    CloseAnsweredDialog();
    if (pending.window & kDestroyed) {
        if (tray_) tray_->hide();
        hide();
        QCoreApplication::quit();
    }
}

void MainWindowView::MirrorControl(Control control, unsigned aspects) {
    const ControlState& state = model_.State(control);
    QWidget* widget = ControlWidget(control);
    if (aspects & kVisible) widget->setVisible(state.visible);
    if (aspects & kEnabled) widget->setEnabled(state.enabled);
    if (control == Control::DisplayBox) {
        // Its text goes through SyncDisplayText.
        if (aspects & kCaret)
            displayBox_->SetCaret(state.caret >= static_cast<int>(state.text.size())
                                      ? displayBox_->Length()
                                      : displayBox_->StartOfLine(heldLines_) + CaretToQt(state.text, state.caret));
        return;
    }
    if (!IsListBox(control)) {
        auto* box = static_cast<QTextEdit*>(widget);
        if (aspects & kText) box->setPlainText(ToQt(state.text));
        if (aspects & kCaret) {
            QTextCursor cursor = box->textCursor();
            cursor.setPosition(std::min(CaretToQt(state.text, state.caret), static_cast<int>(box->toPlainText().size())));
            box->setTextCursor(cursor);
        }
        return;
    }
    auto* list = static_cast<QListWidget*>(widget);
    if ((aspects & kItems) && KeepsCurrentRow(*list, state)) {
        // Only lines other than the player's changed (a header's gold): they change in place,
        // and the line he is on is not read to him again.
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            const QString text = ToQt(state.items[row].text);
            if (item->text() != text) item->setText(text);
            if (item->data(Qt::UserRole).toInt() != state.items[row].data) item->setData(Qt::UserRole, state.items[row].data);
        }
        return;
    }
    if (aspects & kItems) {
        list->clear();
        for (const ListItem& item : state.items) {
            auto* row = new QListWidgetItem(ToQt(item.text), list);
            row->setData(Qt::UserRole, item.data);
        }
    }
    if (aspects & kCurrent) list->setCurrentRow(state.current);
}

MainWindowView::TextMark MainWindowView::ModelEnd() const {
    const ControlState& box = model_.State(Control::DisplayBox);
    return {box.textSerial, box.droppedBytes + box.text.size()};
}

bool MainWindowView::Extends(const TextMark& from, const TextMark& to) const {
    const ControlState& box = model_.State(Control::DisplayBox);
    return from.serial == box.textSerial && to.serial == box.textSerial && from.end > box.droppedBytes &&
           from.end < to.end && to.end <= box.droppedBytes + box.text.size();
}

QString MainWindowView::ModelText(const TextMark& from, const TextMark& to) const {
    const ControlState& box = model_.State(Control::DisplayBox);
    return ToQt(std::string_view(box.text).substr(from.end - box.droppedBytes, to.end - from.end));
}

void MainWindowView::SyncDisplayText() {
    const bool wasMirroring = std::exchange(mirroring_, true);
    const ControlState& box = model_.State(Control::DisplayBox);
    const TextMark end = ModelEnd();
    if (Extends(shown_, end)) {
        heldLines_ += static_cast<int>(box.droppedBreaks - shownDroppedBreaks_);
        DropHeldLines();
        displayBox_->AddLines(ModelText(shown_, end));
    } else if (shown_ != end && NewTextGoesBelow()) {
        heldLines_ = displayBox_->Lines();
        displayBox_->AddLines(QLatin1Char('\n') + ToQt(box.text));
    } else if (shown_ != end) {
        displayBox_->ShowAnew(ToQt(box.text));
        heldLines_ = 0;
    } else {
        displayBox_->SetCaret(displayBox_->Length());
    }
    shown_ = end;
    shownDroppedBreaks_ = box.droppedBreaks;
    model_.UserMovedCaret(Control::DisplayBox, static_cast<int>(box.text.size()));
    if (ReaderInDisplayBox()) {
        // Heard in the box itself: the status line, which a screen reader reads on demand, says
        // the latest too, without a word of its own.
        if (heard_ != end) notices_->Restate(NewsOf(end));
        heard_ = end;
    }
    mirroring_ = wasMirroring;
}

bool MainWindowView::NewTextGoesBelow() const {
    return displayBox_->Unread() && !model_.State(Control::DisplayBox).text.empty() &&
           displayBox_->Length() <= static_cast<int>(WindowModel::kTextKept);
}

void MainWindowView::DropHeldLines() {
    // Lines held past as much again as the game keeps: the reader has stopped reading the box.
    if (heldLines_ == 0 ||
        (displayBox_->Unread() && displayBox_->StartOfLine(heldLines_) <= static_cast<int>(WindowModel::kTextKept)))
        return;
    const bool wasMirroring = std::exchange(mirroring_, true);
    displayBox_->DropLines(std::exchange(heldLines_, 0));
    mirroring_ = wasMirroring;
}

void MainWindowView::ClearDisplayBox() {
    displayBox_->KeepText(0);
    shown_ = {};
    shownDroppedBreaks_ = 0;
    heldLines_ = 0;
}

int MainWindowView::DisplayCaretInModel() const {
    const int caret = displayBox_->Caret();
    // At the end the model's caret is at its end too, which it finds without reading its text.
    if (caret >= displayBox_->Length()) return std::numeric_limits<int>::max();
    const int start = displayBox_->StartOfLine(heldLines_);
    return caret <= start ? 0 : static_cast<int>(FromQt(displayBox_->TextBetween(start, caret)).size());
}

bool MainWindowView::HoldForReader() {
    if (!displayBox_->Unread() || model_.Focus() != Control::DisplayBox || !ReaderInDisplayBox() ||
        Extends(shown_, ModelEnd())) {
        readerWait_.stop();
        displayTextHeld_ = false;
        return false;
    }
    // A text that would replace a message the reader has not read yet waits until it has, or a
    // while at most (a reader that leaves it unread).
    displayTextHeld_ = true;
    if (!readerWait_.isActive()) readerWait_.start(readerReads_ ? kReadingReaderWaitMs : kReaderWaitMs);
    return true;
}

void MainWindowView::CloseAnsweredDialog() {
    if (dialogsOpen_ > 0 || !closeDialog_) return;
    boxSaid_.clear();
    std::exchange(closeDialog_, nullptr)();
}

bool MainWindowView::HoldForDialog() {
    if (dialogsOpen_ == 0) return false;
    displayTextHeld_ = true;
    return true;
}

bool MainWindowView::BackFromDialog() const { return closeDialog_ && dialogsOpen_ == 0; }

void MainWindowView::DialogOpening() { ++dialogsOpen_; }

void MainWindowView::DialogAnswered(std::function<void()> close, const QString& said) {
    dialogsOpen_ = std::max(0, dialogsOpen_ - 1);
    // One that stood before goes with this one (the boxes replace each other).
    if (closeDialog_) std::exchange(closeDialog_, nullptr)();
    if (dialogsOpen_ > 0) {
        // Answered over another box (the sockets and the timer run while a box is open): the box
        // beneath covers the window, nothing is to be held, and it takes the keys back at once.
        close();
        return;
    }
    closeDialog_ = std::move(close);
    boxSaid_ = said;
    // The game acts on the answer first: the next mirror, with what it brings, closes the box.
    ReleaseHeldText();
    MirrorSoon();
}

void MainWindowView::MirrorSoon() {
    if (pending_.any) return;
    pending_.any = true;
    QMetaObject::invokeMethod(this, &MainWindowView::MirrorNow, Qt::QueuedConnection);
}

void MainWindowView::ReleaseHeldText() {
    readerWait_.stop();
    if (!std::exchange(displayTextHeld_, false)) return;
    pending_.controls[static_cast<int>(Control::DisplayBox)] |= kText | kCaret;
    MirrorSoon();
}

void MainWindowView::TellUnheard(const TextMark& upTo, bool anew) {
    // With no window active (another program's) it is heard once the box or a list has the focus.
    if (!isActiveWindow() && !BackFromDialog()) return;
    const TextMark from = anew ? TextMark{} : heard_;
    const QString news = NewsOf(upTo, anew);
    heard_ = upTo;
    // The lines the answered box said were heard in it: told again, they would be heard twice.
    const QString untold = BackFromDialog() ? WithoutLinesOf(news, boxSaid_) : news;
    if (untold.trimmed().isEmpty()) {
        notices_->Restate(news);
        return;
    }
    const int notice = notices_->Tell(untold);
    if (BackFromDialog() && model_.Focus() == Control::DisplayBox && QAccessible::isActive())
        toldAsABoxWent_ = ToldAsABoxWent{PastLinesSaid(from, upTo, boxSaid_), upTo, notice};
}

MainWindowView::TextMark MainWindowView::PastLinesSaid(const TextMark& from, const TextMark& upTo,
                                                       const QString& said) const {
    const ControlState& box = model_.State(Control::DisplayBox);
    const std::string_view text(box.text);
    const QStringList saidLines = LinesOf(said);
    const size_t end = upTo.end - box.droppedBytes;
    // Line by line, each from the line break before it (the text's first has none).
    size_t at = Extends(from, upTo) ? from.end - box.droppedBytes : 0;
    while (at < end) {
        const size_t lineStart = at + (text.substr(at, 2) == "\r\n" ? 2 : text[at] == '\r' || text[at] == '\n' ? 1 : 0);
        const size_t lineEnd = std::min(text.find_first_of("\r\n", lineStart), end);
        const QString line = ToQt(text.substr(lineStart, lineEnd - lineStart)).trimmed();
        if (!line.isEmpty() && !saidLines.contains(line)) break;
        at = lineEnd;
    }
    return {box.textSerial, box.droppedBytes + at};
}

void MainWindowView::TakeOutUnheard() {
    const bool wasMirroring = std::exchange(mirroring_, true);
    if (Extends(heard_, shown_)) {
        displayBox_->KeepText(displayBox_->Length() - static_cast<int>(ModelText(heard_, shown_).size()));
        shown_ = heard_;
    } else {
        ClearDisplayBox();
    }
    mirroring_ = wasMirroring;
}

void MainWindowView::ReaderCame() {
    if (!toldAsABoxWent_ || !ReaderInDisplayBox()) return;
    const ToldAsABoxWent told = *std::exchange(toldAsABoxWent_, std::nullopt);
    // A reader that dropped the notice hears the news in the box instead, unless more has come
    // since.
    if (shown_ != told.upTo || notices_->Spoken(told.notice)) return;
    heard_ = told.from;
    TakeOutUnheard();
    SyncDisplayText();
}

QString MainWindowView::NewsOf(const TextMark& upTo, bool anew) const {
    if (!anew && Extends(heard_, upTo)) return ModelText(heard_, upTo);
    return upTo == ModelEnd() ? ToQt(model_.Text(Control::DisplayBox)) : displayBox_->Text();
}

bool MainWindowView::ReaderInDisplayBox() const {
    return displayBox_->hasFocus() && !QApplication::activePopupWidget();
}

void MainWindowView::OnDisplayBoxFocused(Qt::FocusReason reason) {
    const bool wasMirroring = std::exchange(mirroring_, true);
    if (shown_ != heard_) {
        // Text that came while its window was not active is read now: it goes out before the
        // focus arrives, and in again after.
        TakeOutUnheard();
        QMetaObject::invokeMethod(this, [this] { SyncDisplayText(); }, Qt::QueuedConnection);
    } else if (reason == Qt::TabFocusReason || reason == Qt::BacktabFocusReason) {
        // The player who tabs here hears the last line, where Up reads on.
        if (displayBox_->CaretOnEmptyLine()) displayBox_->CaretToLastLine();
    } else {
        // Back from a menu or a dialog, or sent here by the game: no old line is read again.
        displayBox_->CaretBackFromLastLine();
    }
    model_.UserMovedCaret(Control::DisplayBox, DisplayCaretInModel());
    mirroring_ = wasMirroring;
}

void MainWindowView::MirrorMenu(int index) {
    const MenuItem& item = model_.Menus()[index];
    QAction* action = actions_[index];
    action->setText(ToQt(item.caption));
    action->setEnabled(item.enabled);
    action->setVisible(item.visible);
    if (item.checkable) action->setChecked(item.checked);
}

void MainWindowView::MirrorFocus() {
    if (std::optional<Control> focus = model_.Focus()) {
        ControlWidget(*focus)->setFocus(Qt::OtherFocusReason);
    } else if (ControlOf(focusWidget())) {
        centralWidget()->setFocus(Qt::OtherFocusReason);   // no control has the keyboard
    }
}

void MainWindowView::MirrorTray() {
    if (!tray_) return;
    tray_->setIcon(ProgramIcon());
    tray_->setToolTip(ToQt(model_.TrayTip()));
    tray_->setVisible(model_.TrayIconShown());
}

void MainWindowView::MirrorWindowVisible() {
    if (model_.WindowVisible()) {
        if (minimizedForTray_) {
            minimizedForTray_ = false;
            showNormal();
        } else {
            show();
        }
        raise();
        activateWindow();
    } else {
        // A window hidden from the screen could only come back with a click on its tray icon;
        // minimized it stays in the task bar and in Alt+Tab, and coming back from there counts
        // as a click on the icon (which is shown too, where there is a notification area).
        minimizedForTray_ = true;
        showMinimized();
    }
}

// ---- Widgets to the model

bool MainWindowView::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && watched == displayBox_)
        OnDisplayBoxFocused(static_cast<QFocusEvent*>(event)->reason());
    if (event->type() != QEvent::KeyPress) return QMainWindow::eventFilter(watched, event);
    std::optional<Control> control = ControlOf(watched);
    if (!control) return QMainWindow::eventFilter(watched, event);
    auto* key = static_cast<QKeyEvent*>(event);
    const int code = VirtualKeyCode(key->key(), key->modifiers(), key->nativeScanCode());
    if (code != 0) {
        // The game sees the control as the model has it, and its changes land before the
        // widget's own handling of the key, as with a window's key-down event.
        MirrorNow();
        model_.PressKey(*control, code, ModifierSum(key->modifiers()));
        MirrorNow();
    }
    if (model_.Destroyed()) return true;
    // The input box is one line: Enter is the game's, never a line break.
    if (*control == Control::InputBox && code == vk::kReturn) return true;
    return false;
}

void MainWindowView::closeEvent(QCloseEvent* event) {
    MirrorNow();
    if (model_.RequestClose()) {
        event->accept();
    } else {
        event->ignore();
    }
    MirrorNow();
}

void MainWindowView::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    if (event->type() == QEvent::WindowStateChange && minimizedForTray_ && !isMinimized()) {
        minimizedForTray_ = false;
        model_.TrayActivated(1);
        MirrorNow();
    }
}

void MainWindowView::OnMenuTriggered(int index) {
    const MenuItem& item = model_.Menus()[index];
    // Qt ticks a checkable item by itself; the game decides.
    if (item.checkable) actions_[index]->setChecked(item.checked);
    MirrorNow();
    model_.ChooseMenu(item.caption);
    MirrorNow();
}

void MainWindowView::OnTyped(Control control) {
    if (mirroring_ || control != Control::InputBox) return;
    const QString text = inputBox_->toPlainText();
    model_.UserTyped(control, FromQt(text), CaretFromQt(text, inputBox_->textCursor().position()));
}

void MainWindowView::OnCaretMoved(Control control) {
    if (mirroring_) return;
    if (control == Control::DisplayBox) {
        model_.UserMovedCaret(control, DisplayCaretInModel());
        return;
    }
    auto* box = static_cast<QTextEdit*>(ControlWidget(control));
    model_.UserMovedCaret(control, CaretFromQt(box->toPlainText(), box->textCursor().position()));
}

void MainWindowView::OnRowChanged(Control control, int row) {
    if (mirroring_) return;
    model_.UserSelected(control, row);
    MirrorNow();
}

void MainWindowView::OnFocusChanged(QWidget* now) {
    std::optional<Control> control = ControlOf(now);
    // Gone from the display box before the screen reader came back to it: what a box brought is
    // no news there any more.
    if (control && control != Control::DisplayBox) toldAsABoxWent_.reset();
    if (mirroring_) return;
    if (control) model_.UserFocused(control);
    // Back in a list from a dialog during which text came.
    if (control && control != Control::DisplayBox && shown_ != heard_) TellUnheard(shown_, false);
}

}  // namespace lc
