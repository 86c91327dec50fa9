#include "client/connect_commands.h"

#include <optional>

#include "client/on_menu_manual.h"
#include "core/game.h"
#include "platform/text.h"

namespace lc {
namespace {

constexpr const char* kNicknamePrompt =
    "请输入昵称，用声弈网会员名作为昵称有机会开通更多功能！（2-10字节，禁用字符‘_’，‘@’）\r\n"
    "如果你还没有声弈网会员名，可以直接按ESC打开游戏操作说明，按TAB选择声弈网管理员，"
    "向他索取声弈网邀请链接，立刻注意成为声弈会员，享受更多游戏乐趣！";

// The address picked in the server list, else the one the player types; the box comes back
// while the answer is empty, and Cancel leaves it empty.
std::string ServerAddressToUse(Game& game) {
    std::string chosen, last;
    {
        std::lock_guard lock(game.world.worldMutex);
        chosen = game.world.chosenServerAddress;
        last = game.world.localPlayer.serverAddress;
    }
    if (!chosen.empty()) return chosen;
    std::string address;
    while (address.empty()) {
        if (auto typed = game.platform.dialogs.AskText("请输入服务器IP地址", "输入地址", last)) address = *typed;
    }
    return Trim(address);
}

// "host:port" names its own port, as a recommended server may; a plain host uses the game's.
void ConnectTo(Game& game, const std::string& address) {
    SetConnectMenusEnabled(game.platform.window, false);
    {
        std::lock_guard lock(game.world.worldMutex);
        game.world.localPlayer.serverAddress = address;
    }
    std::string host = address;
    int port = game.platform.settings.port;
    const size_t colon = address.find(':');
    if (colon != std::string::npos && colon == address.rfind(':')) {
        const std::string digits = address.substr(colon + 1);
        const std::optional<int> named = ParseNumber(digits);
        if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos && named &&
            *named >= 1 && *named <= 65535) {
            host = address.substr(0, colon);
            port = *named;
        }
    }
    game.platform.client.Connect(host, static_cast<uint16_t>(port));
}

}  // namespace

bool IsValidNickname(const std::string& nickname, bool forNewGame) {
    if (nickname.size() < 2 || nickname.size() > 10) return false;
    return !forNewGame || (!GbkContains(nickname, "_") && !GbkContains(nickname, "@"));
}

void SetConnectMenusEnabled(WindowModel& window, bool enabled) {
    window.SetMenuEnabled(kMenuReconnect, enabled);
    window.SetMenuEnabled(kMenuFirstConnect, enabled);
}

void OnMenuFirstConnect(Game& game) {
    Dialogs& dialogs = game.platform.dialogs;
    std::string nickname, saved;
    {
        std::lock_guard lock(game.world.worldMutex);
        nickname = game.world.localPlayer.nickname;
        saved = game.world.savedNickname;
    }
    if (auto typed = dialogs.AskText(kNicknamePrompt, "输入昵称", saved)) nickname = *typed;
    // Cancel keeps a bad nickname, so the box comes back until a good or an empty one is given.
    while (!nickname.empty() && !IsValidNickname(nickname, true)) {
        if (auto typed = dialogs.AskText(kNicknamePrompt, "输入昵称", "")) nickname = *typed;
    }
    {
        std::lock_guard lock(game.world.worldMutex);
        game.world.localPlayer.nickname = nickname;
    }
    if (nickname.empty()) {
        OnMenuManual(game);
        return;
    }
    ConnectTo(game, ServerAddressToUse(game));
}

void OnMenuReconnect(Game& game) {
    const std::string address = ServerAddressToUse(game);
    {
        std::lock_guard lock(game.world.worldMutex);
        game.world.localPlayer.nickname.clear();
    }
    ConnectTo(game, address);
}

void OnConnectFailed(Game& game) { SetConnectMenusEnabled(game.platform.window, true); }

}  // namespace lc
