#pragma once
// The server console's proclamations: Enter on row n (1 to 5) of the console's list sends
// proclamation n to every online player ("rr") and into the news log. The rally is refused
// while many players are online, the calls to the final battle and to the end while many
// generals are still free; the console then takes no other proclamation for five seconds.
namespace lc {

struct Game;

inline constexpr int kProclamationBusyTicks = 5;

// Runs on the window thread; takes the world lock itself. A number outside 1..5 does nothing.
void SendProclamation(Game& game, int number);

}  // namespace lc
