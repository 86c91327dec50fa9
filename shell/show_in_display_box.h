#pragma once
#include <string>

namespace lc {

struct Game;
class WindowModel;

// A detail view's text replaces the display box's text; the box takes the focus and the sound
// "check" plays.
void ShowInDisplayBox(Game& game, const std::string& text);

// What the display box does once a line is added below its text.
enum class AppendedLine {
    CaretAtStart,  // nothing more: the caret at the start, as after any new text
    CaretAtEnd,    // the caret after the new line
    FocusRenewed,  // the caret after it; a box that had the focus takes it again, to be read anew
    FocusTaken,    // the caret after it; the box takes the focus
};
void AppendToDisplayBox(WindowModel& window, const std::string& line, AppendedLine after);

}  // namespace lc
