#pragma once
// What the display box and the selection list box currently show, and so which keys do what.
namespace lc::ListMode {

inline constexpr int Idle = 0;
inline constexpr int Welcome = 1;  // Enter starts the game, Space opens the manual

}  // namespace lc::ListMode
