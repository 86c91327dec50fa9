#pragma once

namespace lc {

struct Game;

// What a player whose game lost its connection is told: the connect commands stay off for the
// rest of the run, so the way back is a restart.
inline constexpr const char* kGameConnectionLost =
    "与服务器的连接已经断开！如需继续游戏，请重启游戏后点击‘继续游戏_重连服务器’。";

// Commands that ask the server for something work only in a game: the server has given this
// client a player index on the connection that is still open. Outside one (before joining, after
// a refused login, once the connection is lost) the command is refused with "ban" and a line
// that says how to get into a game; true then. Takes the world lock itself.
bool RefusedOutsideGame(Game& game);

}  // namespace lc
