#pragma once

namespace lc {

struct Game;

// What a player whose game lost its connection is told: the connect commands stay off for the
// rest of the run, so the way back is a restart.
inline constexpr const char* kGameConnectionLost =
    "与服务器的连接已经断开！如需继续游戏，请重启游戏后点击‘继续游戏_重连服务器’。";
// What he is told instead when the server closed the connection right after words of its own (his
// game given to a newcomer, say): those words say what became of the game, and nothing here
// sends him back to it.
inline constexpr const char* kGameClosedByServer = "与服务器的连接已经断开！请重启游戏后再连接服务器。";
// Which of the two a game whose connection is gone is told.
const char* GameConnectionLostText(const Game& game);

// Commands that ask the server for something work only in a game: the server has given this
// client a player index on the connection that is still open. Outside one (before joining, after
// a refused login, once the connection is lost) the command is refused with "ban" and a line
// that says how to get into a game; true then. Takes the world lock itself.
bool RefusedOutsideGame(Game& game);

}  // namespace lc
