#pragma once
// The display box's widget: a read-only text box that the screen reader sees as a terminal
// (display_box_accessible.h) and that the player reads back with the arrows.
//
// Orca reads the line at the caret whenever the box takes the focus, also when the focus only
// comes back from a menu or a dialog, and it reads what is added to a terminal that has the
// focus. So the box holds the game's text and one line break more: the caret that ends a
// message stands on the empty line below it, taking the focus reads nothing old and nothing
// twice, and what is added is read once, whole. Up and Down move by the lines that Orca reads
// (a line ends at a line break, however the box wraps it on screen).
#include <QTextEdit>

#include <functional>

namespace lc {

class DisplayBoxEdit : public QTextEdit {
public:
    explicit DisplayBoxEdit(QWidget* parent = nullptr);

    // The game's text that the box shows, without the empty line below it.
    QString Text() const;
    // Its length, found without reading the text.
    int Length() const;
    // Characters start to end of the box's plain text (the empty line's break counts).
    QString TextBetween(int start, int end) const;
    // Shows text in place of what the box showed; the caret ends on the empty line.
    void ShowAnew(const QString& text);
    // Adds lines below the text, which start with the line break that ends the text; the caret
    // ends on the empty line. What the box holds is not read again: the cost is that of what is
    // added.
    void AddLines(const QString& lines);
    // Drops the first count lines.
    void DropLines(int count);
    // Where line number line (from 0) starts in the box's plain text; its length when there is
    // no such line.
    int StartOfLine(int line) const;
    // How many lines of text it holds (the empty line below not counted).
    int Lines() const;
    // Keeps the first length characters of the text and drops the rest.
    void KeepText(int length);

    // The caret as a position in Text() (its end while on the empty line), and back: a
    // position at or past the end puts it on the empty line.
    int Caret() const;
    void SetCaret(int position);
    bool CaretOnEmptyLine() const;
    // The caret to the start of the last line of text, and from there back to the empty line.
    void CaretToLastLine();
    void CaretBackFromLastLine();

    // The screen reader reads a message some time after it went in, from the box as it stands
    // then: a text that replaced it meanwhile would be read in its place, and the message never.
    // Whether the last message that went in while the reader was in the box is still unread;
    // the reader has read it once it asks for the line at the message's last character. The
    // reader comes to each addition in turn, and finds it by its place in the box's text: until
    // it has come to the last, nothing may go off the front.
    bool Unread() const { return unreadEnd_ >= 0; }
    void ForgetUnread() { unreadEnd_ = -1; }
    void ReaderAskedForLineAt(int offset);
    // Called when the reader has read the unread message.
    std::function<void()> onRead;
    // Called at each line the reader asks for: it is in the box (as it asks, from its own call).
    std::function<void()> onAsked;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Text went in at the end (none: nothing did).
    void Inserted(const QString& text);

    int unreadEnd_ = -1;   // the end of the unread message in the box's plain text
};

}  // namespace lc
