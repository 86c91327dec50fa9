#pragma once
// Qt key presses as the game reads them: Windows virtual-key codes and the modifier sum
// (Ctrl 1, Shift 2, Alt 4).
#include <Qt>

namespace lc {

// 0 for a key the game has no code for. scanCode is the X11/Wayland key code (0 when unknown):
// it gives the digit of the top row whatever symbol Shift or the layout puts on it.
int VirtualKeyCode(int qtKey, Qt::KeyboardModifiers modifiers, quint32 scanCode = 0);
int ModifierSum(Qt::KeyboardModifiers modifiers);

}  // namespace lc
