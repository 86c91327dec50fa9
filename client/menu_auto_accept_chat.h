#pragma once

namespace lc {

struct Game;

inline constexpr const char* kMenuAutoAcceptChat = "自动接受公聊(&M)";

// "自动接受公聊(&M)": toggles the check mark ("setok" when it is set) and tells the server
// whether the player receives public chat (ChatAcceptReport); the send's result is not looked at.
void OnMenuAutoAcceptChat(Game& game);

// Tells the server what the mark says (ChatAcceptReport), as the player joins or resumes a
// game: the server's record may say otherwise. The send's result is not looked at.
void ReportChatMark(Game& game);

}  // namespace lc
