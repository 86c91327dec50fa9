#include "client/machine_secret_store.h"

#include <algorithm>
#include <cctype>
#include <mutex>

#include "client/connect_commands.h"
#include "core/game.h"
#include "platform/ini_file.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

constexpr std::string_view kSection = "machinesecrets";

// A secret belongs to one server: the host and port connected to, whether the address named the
// port or left it to the port setting. (Keys of the address alone, from older runs, do not say
// which server gave them, and are not used.) A nickname is GBK text: the key holds it as
// hexadecimal digits so that no byte of it can be taken for the file's own syntax.
std::string KeyOf(Game& game, const std::string& serverAddress, const std::string& nickname) {
    static const char kDigits[] = "0123456789abcdef";
    const ServerTarget server = ServerTargetOf(serverAddress, game.platform.settings.port);
    std::string key = server.host + ":" + std::to_string(server.port) + "_";
    for (const unsigned char c : nickname) {
        key += kDigits[c >> 4];
        key += kDigits[c & 15];
    }
    return key;
}

// What a server may hand over as a secret: a short run of hexadecimal digits. Anything else
// (a line break above all) could write other settings into the file, so it is not kept.
bool IsSecretForm(std::string_view secret) {
    return !secret.empty() && secret.size() <= 128 &&
           std::all_of(secret.begin(), secret.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
}

}  // namespace

const char* const kSecretNotSaved =
    "服务器给本机的密钥无法写入程序目录下的settings.ini（文件只读或无法写入），本次运行中照常使用，"
    "但游戏重新启动后，服务器将认不出这台电脑；让settings.ini可以写入后，下次登录时会再保存。";
const char* const kSecretNotSavedYet =
    "服务器给本机的密钥暂时无法写入程序目录下的settings.ini（同时运行的另一个游戏程序正占用着它），本次运行中照常使用；"
    "它用完后会再保存，退出游戏时也会再试。";

void KeepMachineSecret(Game& game, std::string_view text) {
    const ReadResult<MachineSecret> given = ReadMessage<MachineSecret>(text);
    if (!given || !IsSecretForm(given->secret)) return;
    game.loginStep = LoginStep::Playing;  // one secret to a game: a later one is a stranger's
    std::string serverAddress, nickname;
    {
        std::lock_guard lock(game.world.worldMutex);
        serverAddress = game.world.localPlayer.serverAddress;
        nickname = game.world.localPlayer.nickname;
    }
    if (serverAddress.empty() || nickname.empty()) return;
    // A server may send one with every message: the window only hands it over. One that cannot
    // be saved is still used until the program ends.
    game.iniWriter.Write(game.RunFile("settings.ini"), kSection, KeyOf(game, serverAddress, nickname), given->secret, 0600,
                         {kSecretNotSaved, kSecretNotSavedYet});
}

std::string KeptMachineSecret(Game& game, const std::string& serverAddress, const std::string& nickname) {
    if (serverAddress.empty() || nickname.empty()) return {};
    const auto file = game.RunFile("settings.ini");
    const std::string key = KeyOf(game, serverAddress, nickname);
    if (std::optional<std::string> waiting = game.iniWriter.Unwritten(file, kSection, key)) return *waiting;
    return IniRead(file, kSection, key);
}

}  // namespace lc
