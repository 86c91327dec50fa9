#include "client/connect_commands.h"

#include <cctype>
#include <optional>
#include <utility>

#include "actions/action_feedback.h"
#include "client/on_menu_manual.h"
#include "core/game.h"
#include "platform/text.h"

namespace lc {
namespace {

constexpr const char* kNicknamePrompt =
    "请输入昵称，用声弈网会员名作为昵称有机会开通更多功能！（2-10字节，禁用字符‘_’，‘@’）\r\n"
    "如果你还没有声弈网会员名，可以直接按ESC打开游戏操作说明，也可以在帮助菜单中选择‘向声弈管理员索取邀请码’，"
    "向声弈网管理员索取声弈网邀请链接，立刻注意成为声弈会员，享受更多游戏乐趣！";

// The address picked in the server list serves the one command that the list started.
std::string TakeChosenAddress(Game& game) {
    std::lock_guard lock(game.world.worldMutex);
    return std::exchange(game.world.chosenServerAddress, std::string());
}

// The address chosen in the server list, else the one the player types; the box comes back
// while the answer is empty, and Cancel leaves it empty.
std::string ServerAddressToUse(Game& game, const std::string& chosen) {
    if (!chosen.empty()) return chosen;
    std::string last;
    {
        std::lock_guard lock(game.world.worldMutex);
        last = game.world.localPlayer.serverAddress;
    }
    std::string address;
    while (address.empty()) {
        if (auto typed = game.platform.dialogs.AskText("请输入服务器IP地址", "输入地址", last)) address = *typed;
    }
    return Trim(address);
}

// "服务器host（端口port）", as the texts of an attempt name it.
std::string ServerNamed(const ServerTarget& target) { return "服务器" + target.host + "（端口" + Dec(target.port) + "）"; }

// Until the server answers, the display box says where the attempt goes, in place of whatever an
// earlier attempt said.
void ConnectTo(Game& game, const std::string& address) {
    SetConnectMenusEnabled(game.platform.window, false);
    {
        std::lock_guard lock(game.world.worldMutex);
        game.world.localPlayer.serverAddress = address;
    }
    const ServerTarget target = ServerTargetOf(address, game.platform.settings.port);
    ShowActionText(game, "正在连接" + ServerNamed(target) + "……");
    game.loginStep = LoginStep::Greeting;
    game.platform.client.Connect(target.host, static_cast<uint16_t>(target.port));
}

// The platform's reason, in the player's words where it is a common one.
std::string FailureReason(const std::string& reason) {
    struct Known {
        const char* words;
        const char* text;
    } constexpr kKnown[] = {
        {"refused", "对方拒绝了连接，这个地址上没有正在运行的服务器，或者端口被防火墙挡住了"},
        {"not found", "找不到这个地址"},
        {"timed out", "连接超时，对方没有回应"},
        {"no answer", "对方接受了连接，却一直没有回应，那里可能不是本游戏的服务器，或者服务器已经停止响应"},
        {"no reply", "服务器没有回答登录请求，它可能已经停止响应"},
        {"unreachable", "网络不通"},
    };
    std::string lower = reason;
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (const Known& known : kKnown)
        if (lower.find(known.words) != std::string::npos) return known.text;
    return reason.empty() ? "原因不明" : reason;
}

}  // namespace

ServerTarget ServerTargetOf(const std::string& address, int gamePort) {
    const size_t colon = address.find(':');
    if (colon != std::string::npos && colon == address.rfind(':')) {
        const std::string digits = address.substr(colon + 1);
        const std::optional<int> named = ParseNumber(digits);
        if (!digits.empty() && digits.find_first_not_of("0123456789") == std::string::npos && named &&
            *named >= 1 && *named <= 65535)
            return {address.substr(0, colon), *named};
    }
    return {address, gamePort};
}

bool IsValidNickname(const std::string& nickname, bool forNewGame) {
    if (nickname.size() < 2 || nickname.size() > 10) return false;
    return !forNewGame || (!GbkContains(nickname, "_") && !GbkContains(nickname, "@"));
}

void SetConnectMenusEnabled(WindowModel& window, bool enabled) {
    window.SetMenuEnabled(kMenuReconnect, enabled);
    window.SetMenuEnabled(kMenuFirstConnect, enabled);
}

void OnMenuFirstConnect(Game& game) {
    const std::string chosen = TakeChosenAddress(game);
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
    ConnectTo(game, ServerAddressToUse(game, chosen));
}

void OnMenuReconnect(Game& game) {
    const std::string address = ServerAddressToUse(game, TakeChosenAddress(game));
    {
        std::lock_guard lock(game.world.worldMutex);
        game.world.localPlayer.nickname.clear();
    }
    ConnectTo(game, address);
}

void OnConnectFailed(Game& game, const std::string& reason) {
    std::string address;
    {
        std::lock_guard lock(game.world.worldMutex);
        address = game.world.localPlayer.serverAddress;
    }
    const ServerTarget target = ServerTargetOf(address, game.platform.settings.port);
    game.loginStep = LoginStep::None;
    SetConnectMenusEnabled(game.platform.window, true);
    RefuseWithText(game, "连接" + ServerNamed(target) + "失败：" + FailureReason(reason) +
                             "。\r\n请检查服务器地址和网络后，从文件菜单重新连接。");
}

}  // namespace lc
