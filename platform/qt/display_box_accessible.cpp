#include "platform/qt/display_box_accessible.h"

#include <QAccessibleWidget>
#include <QTextBoundaryFinder>
#include <QTextCursor>
#include <algorithm>

namespace lc {
namespace {

class DisplayBoxAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit DisplayBoxAccessible(DisplayBoxEdit* box) : QAccessibleWidget(box, QAccessible::Terminal) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.readOnly = true;
        state.multiLine = true;
        state.selectableText = true;
        state.focusable = true;
        return state;
    }

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Value) return Box()->toPlainText();
        return QAccessibleWidget::text(which);
    }

    // ---- QAccessibleTextInterface, over the box's plain text (one character per position).
    QString text(int start, int end) const override {
        const QString all = Box()->toPlainText();
        start = std::clamp(start, 0, static_cast<int>(all.size()));
        end = end < 0 ? static_cast<int>(all.size()) : std::clamp(end, start, static_cast<int>(all.size()));
        return all.mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Box()->toPlainText().size()); }
    // Past the last character (where the caret rests, below the text) there is no text. Orca's
    // terminal rules read a new text of several lines from its first line to the caret's line
    // unless the caret is on none; so a message read late is read alone, without what came
    // after it.
    QString textAtOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (type == QAccessible::LineBoundary) Box()->ReaderAskedForLineAt(offset);
        if (offset >= characterCount()) {
            *start = *end = 0;
            return {};
        }
        if (type == QAccessible::WordBoundary) return WordAround(offset, start, end);
        return QAccessibleTextInterface::textAtOffset(offset, type, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (type != QAccessible::WordBoundary) return QAccessibleTextInterface::textBeforeOffset(offset, type, start, end);
        WordAround(offset, start, end);
        if (*start > 0) return WordAround(*start - 1, start, end);
        *start = *end = 0;
        return {};
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (type != QAccessible::WordBoundary) return QAccessibleTextInterface::textAfterOffset(offset, type, start, end);
        WordAround(offset, start, end);
        if (*end < characterCount()) return WordAround(*end, start, end);
        *start = *end = characterCount();
        return {};
    }

    int cursorPosition() const override { return Box()->textCursor().position(); }
    void setCursorPosition(int position) override {
        QTextCursor cursor = Box()->textCursor();
        cursor.setPosition(std::clamp(position, 0, characterCount()));
        Box()->setTextCursor(cursor);
    }

    int selectionCount() const override { return Box()->textCursor().hasSelection() ? 1 : 0; }
    void selection(int index, int* start, int* end) const override {
        const QTextCursor cursor = Box()->textCursor();
        *start = *end = 0;
        if (index != 0 || !cursor.hasSelection()) return;
        *start = cursor.selectionStart();
        *end = cursor.selectionEnd();
    }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int index) override {
        if (index != 0) return;
        QTextCursor cursor = Box()->textCursor();
        cursor.clearSelection();
        Box()->setTextCursor(cursor);
    }
    void setSelection(int index, int start, int end) override {
        if (index != 0) return;
        const int count = characterCount();
        QTextCursor cursor = Box()->textCursor();
        cursor.setPosition(std::clamp(start, 0, count));
        cursor.setPosition(std::clamp(end, 0, count), QTextCursor::KeepAnchor);
        Box()->setTextCursor(cursor);
    }

    QRect characterRect(int offset) const override {
        QTextCursor cursor(Box()->document());
        cursor.setPosition(std::clamp(offset, 0, characterCount()));
        QRect rect = Box()->cursorRect(cursor);
        rect.setWidth(Box()->fontMetrics().horizontalAdvance(text(offset, offset + 1)));
        return QRect(Box()->viewport()->mapToGlobal(rect.topLeft()), rect.size());
    }
    int offsetAtPoint(const QPoint& point) const override {
        return Box()->cursorForPosition(Box()->viewport()->mapFromGlobal(point)).position();
    }
    void scrollToSubstring(int start, int end) override {
        QTextCursor cursor(Box()->document());
        cursor.setPosition(std::clamp(end, 0, characterCount()));
        Box()->setTextCursor(cursor);
        Box()->ensureCursorVisible();
        setCursorPosition(start);
    }
    QString attributes(int offset, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

private:
    DisplayBoxEdit* Box() const { return static_cast<DisplayBoxEdit*>(widget()); }

    // The stretch between the word breaks around offset. Qt's own search for a word goes on
    // past the end of a text that has no word after the offset in its sense (Chinese has none)
    // and never returns; Orca asks for the word at the caret whenever it reads a character.
    QString WordAround(int offset, int* start, int* end) const {
        const QString all = Box()->toPlainText();
        offset = std::clamp(offset, 0, static_cast<int>(all.size()));
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Word, all);
        breaks.setPosition(offset);
        *start = breaks.isAtBoundary() ? offset : std::max(static_cast<int>(breaks.toPreviousBoundary()), 0);
        breaks.setPosition(offset);
        const qsizetype next = breaks.toNextBoundary();
        *end = next < 0 ? static_cast<int>(all.size()) : static_cast<int>(next);
        return all.mid(*start, *end - *start);
    }
};

QAccessibleInterface* DisplayBoxFactory(const QString&, QObject* object) {
    if (auto* box = dynamic_cast<DisplayBoxEdit*>(object)) return new DisplayBoxAccessible(box);
    return nullptr;
}

}  // namespace

void InstallDisplayBoxAccessible() {
    QAccessible::removeFactory(DisplayBoxFactory);
    QAccessible::installFactory(DisplayBoxFactory);
}

}  // namespace lc
