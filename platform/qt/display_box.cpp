#include "platform/qt/display_box.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextCursor>

#include <algorithm>

namespace lc {

DisplayBoxEdit::DisplayBoxEdit(QWidget* parent) : QTextEdit(parent) {}

QString DisplayBoxEdit::Text() const {
    QString text = toPlainText();
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text;
}

void DisplayBoxEdit::ShowText(const QString& text) {
    const QString shown = Text();
    if (text != shown) {
        // Orca reads an insertion from the line where it starts: added lines go in below the
        // old text, and the old last line is not read again.
        const bool below = AddsLines(shown, text);
        if (!below) clear();
        QTextCursor cursor(document());
        cursor.movePosition(QTextCursor::End);
        if (below)
            cursor.insertText(text.mid(shown.size() + 1) + QLatin1Char('\n'));
        else if (!text.isEmpty())
            cursor.insertText(text + QLatin1Char('\n'));
        unreadEnd_ = !text.isEmpty() && hasFocus() && QAccessible::isActive() ? static_cast<int>(toPlainText().size()) : -1;
    }
    SetCaret(static_cast<int>(text.size()));
}

void DisplayBoxEdit::KeepText(const QString& start) {
    QTextCursor cursor(document());
    cursor.setPosition(start.isEmpty() ? 0 : static_cast<int>(start.size()) + 1);
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void DisplayBoxEdit::ReaderAskedForLineAt(int offset) {
    if (unreadEnd_ < 0 || offset != unreadEnd_ - 1) return;
    unreadEnd_ = -1;
    if (onRead) onRead();
}

int DisplayBoxEdit::Caret() const {
    return std::min(textCursor().position(), static_cast<int>(Text().size()));
}

void DisplayBoxEdit::SetCaret(int position) {
    QTextCursor cursor = textCursor();
    if (position >= Text().size())
        cursor.movePosition(QTextCursor::End);
    else
        cursor.setPosition(std::max(position, 0));
    setTextCursor(cursor);
}

bool DisplayBoxEdit::CaretOnEmptyLine() const {
    return !Text().isEmpty() && textCursor().atEnd() && !textCursor().hasSelection();
}

void DisplayBoxEdit::CaretToLastLine() {
    QTextCursor cursor = textCursor();
    cursor.movePosition(QTextCursor::End);
    cursor.movePosition(QTextCursor::PreviousBlock);
    setTextCursor(cursor);
}

void DisplayBoxEdit::CaretBackFromLastLine() {
    QTextCursor lastLine = textCursor();
    lastLine.movePosition(QTextCursor::End);
    lastLine.movePosition(QTextCursor::PreviousBlock);
    if (textCursor().position() == lastLine.position() && !textCursor().hasSelection() && !textCursor().atEnd())
        SetCaret(static_cast<int>(Text().size()));
}

void DisplayBoxEdit::keyPressEvent(QKeyEvent* event) {
    const Qt::KeyboardModifiers others = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if ((event->key() != Qt::Key_Up && event->key() != Qt::Key_Down) || others != Qt::NoModifier) {
        QTextEdit::keyPressEvent(event);
        return;
    }
    // To the start of the line above or below; Shift selects as far.
    QTextCursor cursor = textCursor();
    const auto mode = (event->modifiers() & Qt::ShiftModifier) ? QTextCursor::KeepAnchor : QTextCursor::MoveAnchor;
    const bool moved = event->key() == Qt::Key_Up
                           ? cursor.block().previous().isValid() && cursor.movePosition(QTextCursor::PreviousBlock, mode)
                           : cursor.movePosition(QTextCursor::NextBlock, mode);
    if (moved) {
        setTextCursor(cursor);
        ensureCursorVisible();
    }
    event->accept();
}

}  // namespace lc
