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

// Whether text is shown followed by more lines: shown and a line break start it.
inline bool AddsLines(const QString& shown, const QString& text) {
    return !shown.isEmpty() && text.size() > shown.size() && text.startsWith(shown) &&
           text[shown.size()] == QLatin1Char('\n');
}

class DisplayBoxEdit : public QTextEdit {
public:
    explicit DisplayBoxEdit(QWidget* parent = nullptr);

    // The game's text that the box shows, without the empty line below it.
    QString Text() const;
    // Brings the box to text: lines that text adds below what the box shows go in after it,
    // else the box shows text anew. The caret ends on the empty line.
    void ShowText(const QString& text);
    // Keeps the beginning start of what the box shows and drops the rest.
    void KeepText(const QString& start);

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
    // the reader has read it once it asks for the line at the message's last character.
    bool Unread() const { return unreadEnd_ >= 0; }
    void ForgetUnread() { unreadEnd_ = -1; }
    void ReaderAskedForLineAt(int offset);
    // Called when the reader has read the unread message.
    std::function<void()> onRead;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int unreadEnd_ = -1;   // the end of the unread message in the box's plain text
};

}  // namespace lc
