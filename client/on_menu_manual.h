#pragma once
#include <filesystem>

namespace lc {

struct Game;

// The operation manual's file, installed beside the program by the build.
inline constexpr const char* kManualFile = "游戏操作说明.html";

// Where the manual lies: beside the program.
std::filesystem::path ManualPath(const Game& game);

// "操作说明(&O)": opens the operation manual beside the program in the browser. A manual that is
// missing, or that nothing on the machine can open, is refused with "ban" and a line that gives
// the file's full path.
void OnMenuManual(Game& game);

}  // namespace lc
