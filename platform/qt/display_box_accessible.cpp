#include "platform/qt/display_box_accessible.h"

#include <QAccessibleWidget>
#include <QTextBlock>
#include <QTextBoundaryFinder>
#include <QTextDocument>
#include <QTextCursor>
#include <algorithm>
#include <utility>

namespace lc {
namespace {

// A few lines of the box's text, which answer the questions of the text interface as Qt answers
// them for a whole text. No boundary that Orca asks about (character, word, sentence, line) lies
// across a line break, so the lines around an offset hold every answer about it, and a question
// costs what those lines hold, not what the box holds.
class TextStretch : public QAccessibleTextInterface {
public:
    TextStretch(QString text, int start) : text_(std::move(text)), start_(start) {}

    int Start() const { return start_; }
    // The answer of Qt's own rule over the stretch, with offset and the answer's ends counted in
    // the whole text.
    template <class Rule>
    QString Answer(Rule rule, int offset, QAccessible::TextBoundaryType type, int* start, int* end) const {
        QString found = (this->*rule)(offset - start_, type, start, end);
        if (*start >= 0) *start += start_;
        if (*end >= 0) *end += start_;
        return found;
    }

    QString text(int start, int end) const override { return text_.mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(text_.size()); }
    void selection(int, int* start, int* end) const override { *start = *end = 0; }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int* start, int* end) const override {
        *start = *end = 0;
        return {};
    }

private:
    QString text_;
    int start_;
};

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

    // ---- QAccessibleTextInterface, over the box's plain text (one character per position). A
    // question reads the characters it is about, never the whole text.
    QString text(int start, int end) const override {
        const int count = characterCount();
        start = std::clamp(start, 0, count);
        end = end < 0 ? count : std::clamp(end, start, count);
        return Box()->TextBetween(start, end);
    }
    int characterCount() const override { return Box()->document()->characterCount() - 1; }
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
        if (type == QAccessible::NoBoundary) return QAccessibleTextInterface::textAtOffset(offset, type, start, end);
        return Lines(offset, 0, 0).Answer(&QAccessibleTextInterface::textAtOffset, offset, type, start, end);
    }
    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (type == QAccessible::WordBoundary) {
            WordAround(offset, start, end);
            if (*start > 0) return WordAround(*start - 1, start, end);
            *start = *end = 0;
            return {};
        }
        if (type == QAccessible::NoBoundary) return QAccessibleTextInterface::textBeforeOffset(offset, type, start, end);
        return Lines(offset, 1, 0).Answer(&QAccessibleTextInterface::textBeforeOffset, offset, type, start, end);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType type, int* start, int* end) const override {
        if (type == QAccessible::WordBoundary) {
            WordAround(offset, start, end);
            if (*end < characterCount()) return WordAround(*end, start, end);
            *start = *end = characterCount();
            return {};
        }
        if (type == QAccessible::NoBoundary) return QAccessibleTextInterface::textAfterOffset(offset, type, start, end);
        return Lines(offset, 0, 1).Answer(&QAccessibleTextInterface::textAfterOffset, offset, type, start, end);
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

    // The line that holds offset, with its line break, and before and after lines around it.
    TextStretch Lines(int offset, int before, int after) const {
        const int count = characterCount();
        QTextBlock first = Box()->document()->findBlock(std::clamp(offset, 0, count));
        QTextBlock last = first;
        for (; before > 0 && first.previous().isValid(); --before) first = first.previous();
        for (; after > 0 && last.next().isValid(); --after) last = last.next();
        const int start = first.position();
        return TextStretch(text(start, std::min(last.position() + last.length(), count)), start);
    }

    // The stretch between the word breaks around offset, within its line. Qt's own search for a
    // word goes on past the end of a text that has no word after the offset in its sense (Chinese
    // has none) and never returns; Orca asks for the word at the caret whenever it reads a
    // character.
    QString WordAround(int offset, int* start, int* end) const {
        offset = std::clamp(offset, 0, characterCount());
        const TextStretch line = Lines(offset, 0, 0);
        const QString all = line.text(0, line.characterCount());
        const int at = offset - line.Start();
        QTextBoundaryFinder breaks(QTextBoundaryFinder::Word, all);
        breaks.setPosition(at);
        *start = line.Start() + (breaks.isAtBoundary() ? at : std::max(static_cast<int>(breaks.toPreviousBoundary()), 0));
        breaks.setPosition(at);
        const qsizetype next = breaks.toNextBoundary();
        *end = line.Start() + (next < 0 ? static_cast<int>(all.size()) : static_cast<int>(next));
        return all.mid(*start - line.Start(), *end - *start);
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
