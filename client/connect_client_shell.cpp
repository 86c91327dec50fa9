#include "client/connect_client_shell.h"

#include "actions/move_list.h"
#include "battle/campaign_end.h"
#include "client/client_disconnected.h"
#include "client/connect_commands.h"
#include "client/display_box_keys.h"
#include "client/game_timer_tick.h"
#include "client/login_exchange.h"
#include "client/menu_commands.h"
#include "client/menu_view_position.h"
#include "client/public_chat.h"
#include "client/selection_list_keys.h"
#include "client/window_close.h"
#include "client/window_tray.h"
#include "client/server_message_dispatcher.h"
#include "core/game.h"
#include "shell/show_in_display_box.h"

namespace lc {
namespace {

struct KeyRow {
    Control control;
    void (*handle)(Game&, int keyCode, int modifiers);
};

// One row per control whose keys the client handles.
constexpr KeyRow kKeyRows[] = {
    {Control::DisplayBox, OnDisplayBoxKeyPressed},
    {Control::MoveList, OnMoveListKeyPressed},
    {Control::SelectionList, OnSelectionListKeyPressed},
    {Control::InputBox, OnInputBoxKeyPressed},
};

// Function keys that the game's texts name, each the shortcut of a menu item: F5 refreshes the
// player's own cell ("请按F5刷新"), F6 reads the public chat log ("按F6查看公屏聊天记录").
struct FunctionKey {
    int keyCode;
    const char* menu;
};
constexpr FunctionKey kFunctionKeys[] = {
    {vk::kF1 + 4, kMenuViewPosition},
    {vk::kF1 + 5, kMenuChatLog},
};

}  // namespace

void ConnectClientShell(Game& game, std::function<void()> quit, std::function<void(Game&)> writePlayerConfig) {
    Platform& platform = game.platform;
    game.connectionLost = [](WorldState& world) { EndDuelWithoutResult(world); };
    TcpClientControl::Events client;
    // Once connected the server speaks first, with its IdentityRequest; a server that says nothing
    // fails the attempt, as one that cannot be reached does.
    platform.client.SetAnswerTimeout(kServerAnswerMs);
    platform.client.SetReplyTimeout(kServerReplyMs);
    client.connectFailed = [&game](const std::string& reason) { GuardEvent([&] { OnConnectFailed(game, reason); }); };
    client.dataArrived = [&game](const std::string& message) { GuardEvent([&] { DispatchServerMessage(game, message); }); };
    client.disconnected = [&game] { GuardEvent([&] { OnClientDisconnected(game); }); };
    platform.client.SetEvents(std::move(client));

    platform.window.events.keyPressed = [&game](Control control, int keyCode, int modifiers) {
        // From any box, wherever the menu item may be chosen.
        for (const FunctionKey& key : kFunctionKeys)
            if (keyCode == key.keyCode && modifiers == 0) {
                game.platform.window.ChooseMenu(key.menu);
                return;
            }
        for (const KeyRow& row : kKeyRows)
            if (row.control == control) row.handle(game, keyCode, modifiers);
    };
    platform.window.events.menuChosen = [&game, quit = std::move(quit)](const std::string& caption) {
        if (caption == kMenuQuit) {
            if (quit) quit();
            return;
        }
        RunMenuCommand(game, caption);
    };
    platform.window.events.canClose = [&game, write = std::move(writePlayerConfig)] {
        return OnWindowCanClose(game, write ? write : [](Game&) {});
    };
    platform.window.events.tray = [&game](int kind) { OnWindowTrayEvent(game, kind); };
    platform.timer.OnTick([&game] { OnGameTimerTick(game); });
    // A setting that could not be saved (a machine's secret, the snapshot's password) is told
    // below what the box holds, once.
    game.iniWriter.OnNotSaved([&game](const std::string& text) {
        GuardEvent([&] { AppendToDisplayBox(game.platform.window, text, AppendedLine::CaretAtEnd); });
    });
}

}  // namespace lc
