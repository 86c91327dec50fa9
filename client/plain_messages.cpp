#include "client/plain_messages.h"

#include "audio/sound_effects.h"
#include "client/client_disconnected.h"
#include "client/connect_commands.h"
#include "client/login_exchange.h"
#include "shell/add_general_to_command.h"
#include "core/game.h"
#include "protocol/wire_messages.h"
#include "shell/show_in_display_box.h"

namespace lc {

bool IsPlainSoundName(std::string_view name) {
    if (name.empty() || name.size() > 32) return false;
    for (char c : name) {
        const bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_';
        if (!plain) return false;
    }
    return true;
}

namespace {

// A refusal is the answer a step of the login waits for, whether the server then closes or (no
// lord left) keeps the connection: the attempt ends there, and the player may try again. True
// when it ended one.
bool TakeAsTheAnswer(Game& game) {
    if (!AwaitsServerAnswer(game.loginStep)) return false;
    game.loginStep = LoginStep::None;
    game.platform.client.ReplyArrived();
    SetConnectMenusEnabled(game.platform.window, true);
    return true;
}

// Once its words are shown, a refused attempt ends as one the server closes: a connection the
// server keeps after refusing leads nowhere, and the player learns where he stands in the same
// words whoever closes first.
void EndRefusedAttempt(Game& game) {
    if (!game.platform.client.IsConnected()) return;  // the server closed it while its words were up
    game.platform.client.Close();
    OnClientDisconnected(game);
}

}  // namespace

void ShowErrorNotice(Game& game, std::string_view text) {
    const ReadResult<ErrorNotice> notice = ReadMessage<ErrorNotice>(text);
    if (!notice) return;
    const bool refused = TakeAsTheAnswer(game);
    // Outside a game the words stay in the display box too, to be read again once the box has
    // gone; there they come before whatever the box's time brings (the connection closed).
    if (!InGame(game.loginStep))
        AppendToDisplayBox(game.platform.window, notice->text, AppendedLine::FocusTaken);
    game.platform.dialogs.ShowMessage(notice->text);
    if (refused) EndRefusedAttempt(game);
}

void ShowDisplayText(Game& game, std::string_view text) {
    const ReadResult<DisplayText> shown = ReadMessage<DisplayText>(text);
    if (!shown) return;
    const bool refused = TakeAsTheAnswer(game);
    WindowModel& window = game.platform.window;
    window.SetText(Control::DisplayBox, shown->text);
    window.SetCaret(Control::DisplayBox, static_cast<int>(shown->text.size()));
    window.SetFocus(Control::DisplayBox);
    PlaySoundEffect(game, "message");
    if (refused) EndRefusedAttempt(game);
}

void ShowProclamation(Game& game, std::string_view text) {
    const ReadResult<Proclamation> proclamation = ReadMessage<Proclamation>(text);
    if (!proclamation) return;
    std::string words;
    {
        std::lock_guard lock(game.world.worldMutex);
        const TextArray& proclamations = game.world.proclamations;
        if (!proclamations.Contains(proclamation->number)) return;
        words = proclamations[proclamation->number];
    }
    WindowModel& window = game.platform.window;
    window.SetText(Control::DisplayBox, "烽烟昭告：" + words);
    window.SetFocus(Control::DisplayBox);
    PlaySoundEffect(game, "notice");
}

void PlayServerSound(Game& game, std::string_view text) {
    const ReadResult<PlaySound> sound = ReadMessage<PlaySound>(text);
    if (sound && IsPlainSoundName(sound->name)) PlaySoundEffect(game, sound->name);
}

void ApplyCourtingSuccess(Game& game, std::string_view text) {
    const ReadResult<CourtingSuccess> success = ReadMessage<CourtingSuccess>(text);
    if (!success) return;
    PlaySoundEffect(game, "luresuccess");
    AddGeneralToCommand(game, success->general, true);
    WindowModel& window = game.platform.window;
    window.SetText(Control::DisplayBox, success->text);
    window.SetFocus(Control::DisplayBox);
}

void ShowChatLine(Game& game, std::string_view text) {
    const ReadResult<ChatLine> chat = ReadMessage<ChatLine>(text);
    if (!chat) return;
    PlaySoundEffect(game, "ring");
    AppendToDisplayBox(game.platform.window, chat->line, AppendedLine::CaretAtEnd);
}

}  // namespace lc
