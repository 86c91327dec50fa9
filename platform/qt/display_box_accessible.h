#pragma once
// What the screen reader sees of the display box. Qt shows a read-only text box to AT-SPI as a
// text object, and Orca says text that the program puts into a focused text object only when a
// key of the player's explains it; so a message that arrives from the server, or after Esc, is
// never heard. Orca's terminal rules do speak new text that ends at the caret, whatever caused
// it. So the display box is shown as a terminal: the text and caret of the box, line by line
// (a line ends at a line break, however the box wraps it on screen), read-only.
#include "platform/qt/display_box.h"

namespace lc {

// Makes every DisplayBoxEdit show itself as described; after QApplication. Calling it again
// (each view does) installs nothing twice.
void InstallDisplayBoxAccessible();

}  // namespace lc
