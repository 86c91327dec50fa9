#pragma once
#include <string>

namespace lc {

struct Game;
class WindowModel;

inline constexpr const char* kMenuFirstConnect = "新游戏_首次连接服务器(&N)";
inline constexpr const char* kMenuReconnect = "继续游戏_重连服务器(&C)";
// How long a server may take to greet a new connection: it does so at once, so a few seconds
// tell a server that has stopped, or a program that is no game server, from a slow one.
inline constexpr int kServerAnswerMs = 5000;

// Both connect commands say in the display box which server they connect to.
// "新游戏_首次连接服务器(&N)": asks the nickname and the server's address, then connects. An
// empty nickname opens the manual instead. An address chosen in the server list is used
// instead of asking, by this command only.
void OnMenuFirstConnect(Game& game);

// "继续游戏_重连服务器(&C)": asks the address (or takes the one chosen in the server list) and
// connects with an empty nickname, so that the server is told that an earlier game continues.
void OnMenuReconnect(Game& game);

// The client control's connect-failed event (no connection, no greeting from the server in
// kServerAnswerMs, or no answer to a step of the login in its time): both connect commands are offered again, and the display box says which
// address failed and why, with "ban".
void OnConnectFailed(Game& game, const std::string& reason);

// Where a connection goes: "host:port" names its own port, as a recommended server may; a plain
// host uses the game's (the port setting).
struct ServerTarget {
    std::string host;
    int port = 0;
};
ServerTarget ServerTargetOf(const std::string& address, int gamePort);

// Enables or disables both connect commands.
void SetConnectMenusEnabled(WindowModel& window, bool enabled);

// A nickname of 2 to 10 bytes; at a new game also without "_" and "@", which the server's
// lists use as separators.
bool IsValidNickname(const std::string& nickname, bool forNewGame);

}  // namespace lc
