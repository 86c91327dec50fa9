#include "platform/qt/display_box.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QTextBlock>
#include <QTextDocument>
#include <QTextCursor>

#include <algorithm>

namespace lc {

DisplayBoxEdit::DisplayBoxEdit(QWidget* parent) : QTextEdit(parent) {}

QString DisplayBoxEdit::Text() const {
    QString text = toPlainText();
    if (text.endsWith(QLatin1Char('\n'))) text.chop(1);
    return text;
}

int DisplayBoxEdit::Length() const {
    const QTextDocument* doc = document();
    // The plain text is one character shorter than the document's count; the empty line below
    // the text is one more.
    const bool emptyLineBelow = doc->blockCount() > 1 && doc->lastBlock().length() == 1;
    return doc->characterCount() - 1 - (emptyLineBelow ? 1 : 0);
}

QString DisplayBoxEdit::TextBetween(int start, int end) const {
    QTextCursor cursor(document());
    cursor.setPosition(start);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    // As the whole plain text has them.
    QString text = cursor.selectedText();
    for (QChar& c : text) {
        if (c == QChar::ParagraphSeparator || c == QChar::LineSeparator) c = QLatin1Char('\n');
        else if (c == QChar::Nbsp) c = QLatin1Char(' ');
    }
    return text;
}

void DisplayBoxEdit::ShowAnew(const QString& text) {
    clear();
    unreadEnd_ = -1;
    QTextCursor cursor(document());
    if (!text.isEmpty()) cursor.insertText(text + QLatin1Char('\n'));
    Inserted(text);
}

void DisplayBoxEdit::AddLines(const QString& lines) {
    // Orca reads an insertion from the line where it starts: added lines go in below the old
    // text, and the old last line is not read again.
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    cursor.insertText(lines.mid(1) + QLatin1Char('\n'));
    Inserted(lines);
}

void DisplayBoxEdit::Inserted(const QString& text) {
    const int end = document()->characterCount() - 1;
    // An addition the reader does not hear (the keyboard is elsewhere) leaves one it has still
    // to come to unread.
    if (text.isEmpty()) unreadEnd_ = -1;
    else if (hasFocus() && QAccessible::isActive()) unreadEnd_ = end;
    SetCaret(end);
}

void DisplayBoxEdit::DropLines(int count) {
    const QTextBlock kept = document()->findBlockByNumber(count);
    if (count <= 0 || !kept.isValid()) return;
    const int removed = kept.position();
    QTextCursor cursor(document());
    cursor.setPosition(removed, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (unreadEnd_ >= 0) unreadEnd_ = unreadEnd_ > removed ? unreadEnd_ - removed : -1;
}

int DisplayBoxEdit::StartOfLine(int line) const {
    const QTextBlock block = document()->findBlockByNumber(line);
    return block.isValid() ? block.position() : document()->characterCount() - 1;
}

int DisplayBoxEdit::Lines() const { return document()->blockCount() - 1; }

void DisplayBoxEdit::KeepText(int length) {
    QTextCursor cursor(document());
    cursor.setPosition(length <= 0 ? 0 : std::min(length + 1, document()->characterCount() - 1));
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
    if (unreadEnd_ > document()->characterCount() - 1) unreadEnd_ = -1;
}

void DisplayBoxEdit::ReaderAskedForLineAt(int offset) {
    if (onAsked) onAsked();
    if (unreadEnd_ < 0 || offset != unreadEnd_ - 1) return;
    unreadEnd_ = -1;
    if (onRead) onRead();
}

int DisplayBoxEdit::Caret() const { return std::min(textCursor().position(), Length()); }

void DisplayBoxEdit::SetCaret(int position) {
    QTextCursor cursor = textCursor();
    if (position >= Length())
        cursor.movePosition(QTextCursor::End);
    else
        cursor.setPosition(std::max(position, 0));
    setTextCursor(cursor);
}

bool DisplayBoxEdit::CaretOnEmptyLine() const {
    return Length() > 0 && textCursor().atEnd() && !textCursor().hasSelection();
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
        SetCaret(Length());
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
