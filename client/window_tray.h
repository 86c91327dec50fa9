#pragma once

namespace lc {

struct Game;

// The server's window goes to the notification area: a tray icon whose tip names the game, and
// the main window hidden.
void HideWindowInTray(Game& game);

// The tray icon's notification: a click (1) or a double click (2) brings the window back and
// removes the icon; other kinds do nothing.
void OnWindowTrayEvent(Game& game, int kind);

}  // namespace lc
