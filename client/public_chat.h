#pragma once
#include <string>

namespace lc {

struct Game;
struct WorldState;

// The input box's key event: Enter without modifier sends the typed line as public chat.
void OnInputBoxKeyPressed(Game& game, int keyCode, int modifiers);

// Sends the input box's line to everyone (ChatPost): refused on the server instance and in a
// fight ("ban"); an empty box shows the chat log instead; "busy" while busy; more than 60 bytes
// or a banned word put a refusal text into the box and send nothing.
void SendPublicChat(Game& game);

// The first banned word, in the table's order, that the text holds once its half- and
// full-width spaces are gone; empty when none. Searched character by character. Caller holds
// the world lock.
std::string FindBannedWord(const WorldState& world, const std::string& text);

// The server's chat log text: a title line, then every line, oldest first. Caller holds the
// world lock.
std::string ServerChatText(const WorldState& world);

inline constexpr const char* kMenuChatLog = "查看群聊记录(&C)";

// "查看群聊记录(&C)", and F6 wherever that item may be chosen: the newest page of the chat log.
void OnMenuChatLog(Game& game);

// The server instance shows its whole chat log; a client asks the server for chat page logPage
// (ListMode::ChatPages), "ban" in a fight, "busy" while busy.
void ShowChatLog(Game& game);

}  // namespace lc
