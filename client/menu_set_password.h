#pragma once
#include <string>

namespace lc {

struct Game;

// "设置密码(&C)": asks the password twice until both answers agree and it has 4 to 10 bytes and no
// space at either end (a message box says so), then reports it to the server
// (SetPasswordReport). Refused with a line before the client has joined a server; "ban" during
// a duel turn, "busy" while busy.
void OnMenuSetPassword(Game& game);

// A password the server keeps: 4 to 10 bytes, no space at either end (the login's field is
// padded with spaces on the left, and the password is compared exactly).
bool IsValidPassword(const std::string& password);

}  // namespace lc
