#include "client/public_chat.h"

#include "audio/sound_effects.h"
#include "shell/fight_state.h"
#include "client/log_page_request.h"
#include "client/request_turn.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "platform/text.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

constexpr size_t kMaxChatBytes = 60;

std::string WithoutSpaces(const std::string& text) {
    std::string kept;
    for (size_t i = 0; i < text.size();) {
        const size_t length = static_cast<size_t>(GbkCharLength(text, i));
        const std::string_view c(text.data() + i, std::min(length, text.size() - i));
        if (c != " " && c != "\xA1\xA1") kept += c;
        i += length;
    }
    return kept;
}

// The refusal text takes the place of the typed line, caret at its end.
void ReplaceInputText(WindowModel& window, const std::string& text) {
    window.SetText(Control::InputBox, text);
    window.SetCaret(Control::InputBox, static_cast<int>(text.size()));
}

}  // namespace

std::string ServerChatText(const WorldState& world) {
    std::string text = "公聊记录：\r\n";
    for (const std::string& line : world.serverState.chatLog) text += line + "\r\n";
    return text;
}

std::string FindBannedWord(const WorldState& world, const std::string& text) {
    const std::string squeezed = WithoutSpaces(text);
    for (const std::string& word : world.bannedWords)
        if (!word.empty() && GbkContains(squeezed, word)) return word;
    return {};
}

void OnInputBoxKeyPressed(Game& game, int keyCode, int modifiers) {
    if (keyCode == vk::kReturn && modifiers == 0) SendPublicChat(game);
}

void SendPublicChat(Game& game) {
    WindowModel& window = game.platform.window;
    const std::string typed = window.Text(Control::InputBox);
    enum { Refused, ShowLog, Busy, TooLong, Banned, Send } step;
    std::string banned, line;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        PlayerRecord& me = world.localPlayer;
        if (!world.serverState.hostName.empty() || IsInFight(me.state)) {
            step = Refused;
        } else if (typed.empty()) {
            step = ShowLog;
        } else if (IsBusy(game.platform.timer, me)) {
            step = Busy;
        } else if (typed.size() > kMaxChatBytes) {
            step = TooLong;
        } else if (banned = FindBannedWord(world, typed); !banned.empty()) {
            step = Banned;
        } else {
            step = Send;
            me.busy = 2;
            line = me.nickname + "说：" + typed;
        }
    }
    switch (step) {
        case Refused: PlaySoundEffect(game, "ban"); break;
        case ShowLog: OnMenuChatLog(game); break;
        case Busy: PlaySoundEffect(game, "busy"); break;
        case TooLong:
            PlaySoundEffect(game, "ban");
            ReplaceInputText(window, "每次聊天字数不能超过60字节（30个汉字）！");
            break;
        case Banned: ReplaceInputText(window, "你使用了禁词‘" + banned + "’，发送失败！"); break;
        case Send:
            PlaySoundEffect(game, "choose");
            // A lost connection shows with the next request or the disconnect event.
            game.platform.client.Send(WriteMessage(ChatPost{line}));
            window.SetText(Control::InputBox, "");
            break;
    }
}

void OnMenuChatLog(Game& game) {
    {
        std::lock_guard lock(game.world.worldMutex);
        game.world.logPage = 0;
    }
    ShowChatLog(game);
}

void ShowChatLog(Game& game) {
    ShowLogOrRequestPage(game, ServerChatText, ListMode::ChatPages,
                         [](int page) { return WriteMessage(ChatLogPageQuery{page}); });
}

}  // namespace lc
