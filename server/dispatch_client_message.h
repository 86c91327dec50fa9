#pragma once
// The top-level handler of every message a client sends to the server: a table from the
// message code to the handler that owns it. A code without a handler is ignored.
#include <string>
#include <string_view>

namespace lc {

struct Game;

// What a contact hears from an instance that has not built a server (it listens all the same).
inline constexpr const char* kNoServerHere =
    "这台电脑上的游戏程序没有建立服务器，无法进入游戏。\r\n"
    "请检查服务器地址；如果服务器就在这台电脑上，请先在那个游戏程序的文件菜单中选择‘建立服务器’。";

// text is one whole message, sender the "ip:port" of the connection it came from. Runs on the
// connection's worker, without the world lock held: every handler takes it itself, and each one
// that acts on the sender's own player index first checks that the index is the sender's.
// Until this instance has built its server, a first contact (ClientIdentification) is refused
// with ErrorNotice kNoServerHere, any other message dropped, and the connection closed.
void DispatchClientMessage(Game& game, std::string_view text, const std::string& sender);

}  // namespace lc
