#pragma once

namespace lc {

struct Game;

// The operation manual's file, installed beside the program by the build.
inline constexpr const char* kManualFile = "游戏操作说明.html";

// "操作说明(&O)": opens the operation manual beside the program in the browser.
void OnMenuManual(Game& game);

}  // namespace lc
