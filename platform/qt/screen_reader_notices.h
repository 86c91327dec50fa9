#pragma once
// Messages told to the screen reader while the keyboard is away from the display box. Orca
// says nothing of text added to a terminal that does not have the focus, but it speaks an
// object of the notification role as it comes into view (the word for the role, then its
// text) and keeps it in its history of notifications. So a message that comes while a list or
// the input box has the focus is also shown in the window's status bar as such a notice: a
// label of its own for each, which keeps its text until the screen reader has read it.
#include <QString>

#include <deque>

class QLabel;
class QStatusBar;

namespace lc {

class ScreenReaderNotices {
public:
    explicit ScreenReaderNotices(QStatusBar* bar);
    ScreenReaderNotices(const ScreenReaderNotices&) = delete;
    ScreenReaderNotices& operator=(const ScreenReaderNotices&) = delete;

    // Shows text (its lines on one line) in place of the last notice; which notice it is.
    int Tell(const QString& text);
    // Whether the screen reader has spoken that notice: speaking one, it asks what the notice
    // holds besides its name. (A reader far behind drops a notice unspoken when the focus moves
    // after it.) One long replaced counts as spoken.
    bool Spoken(int notice) const;
    // Shows text (its lines on one line) in place of the last notice as a plain line, not a
    // notice: the status line says the latest, and the screen reader, which has heard it
    // elsewhere, is not told it again.
    void Restate(const QString& text);

private:
    QStatusBar* bar_;
    std::deque<QLabel*> notices_;   // the newest last; the bar owns them
    QLabel* line_ = nullptr;        // the plain line of Restate, made at its first
    bool lineShown_ = false;        // in the bar in place of the last notice
    int told_ = 0;                  // notices told so far
};

}  // namespace lc
