#include "client/login_exchange.h"

#include "audio/sound_effects.h"
#include "client/connect_commands.h"
#include "client/machine_secret_store.h"
#include "core/game.h"
#include "platform/system_info.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

// Each step of the login waits for the server's answer, which must come in time: a server that
// stops answering in the middle would otherwise hold the player for good. Only the handler that
// takes the step's own answer ends the wait; whatever else the server sends meanwhile does not.
// step: the login's step once the request has gone.
void SendAwaitingReply(Game& game, LoginStep step, const std::string& message) {
    game.loginStep = step;
    if (game.platform.client.Send(message)) game.platform.client.AwaitReply();
}

// The server closed the connection while a box of the login was open: the box has been closed
// (the disconnected event says why), and nothing more is asked.
bool ConnectionEnded(Game& game) { return !game.platform.client.IsConnected(); }

}  // namespace

void AnswerIdentityRequest(Game& game, std::string_view) {
    ClientIdentification answer;
    {
        std::lock_guard lock(game.world.worldMutex);
        const World& world = game.world;
        answer.kind = world.localPlayer.nickname.empty() ? 2 : 1;
        answer.title = world.profile.GetTitle();
        answer.version = world.profile.GetVersion();
        answer.identity = SentMachineIdentity(world.diskInfo);
    }
    SendAwaitingReply(game, LoginStep::Identification, WriteMessage(answer));
}

void HandleIndexAssigned(Game& game, std::string_view text) {
    const ReadResult<IndexAssigned> assigned = ReadMessage<IndexAssigned>(text);
    if (!assigned) return;
    std::string nickname;
    {
        std::lock_guard lock(game.world.worldMutex);
        game.world.localPlayer.playerId = assigned->playerIndex;
        nickname = game.world.localPlayer.nickname;
    }
    ApplyIndexAssigned(game);
    if (nickname.empty()) {
        // The player may take his time over the boxes.
        game.platform.client.ReplyArrived();
        PromptResumeLogin(game);
    } else {
        SendAwaitingReply(game, LoginStep::Registration, WriteMessage(NicknameRegistration{nickname}));
    }
}

void ApplyIndexAssigned(Game& game) {
    PlaySoundEffect(game, "linkok");
    const std::vector<std::string> addresses = LocalAddresses();  // loopback last
    std::string serverAddress;
    {
        std::lock_guard lock(game.world.worldMutex);
        World& world = game.world;
        world.localPlayer.identity = SentMachineIdentity(world.diskInfo);
        world.localPlayer.ipAddress = addresses.empty() ? std::string() : addresses.front();
        world.profile.SetGold(500);
        world.profile.SetScore(0);
        serverAddress = world.localPlayer.serverAddress;
    }
    // Off the window thread: another copy of the program may be changing config.ini.
    game.iniWriter.Write(game.RunFile("config.ini"), "huaxia", "server", serverAddress);
}

void AskAnotherNickname(Game& game, std::string_view) {
    game.loginStep = LoginStep::Boxes;
    game.platform.client.ReplyArrived();
    {
        std::lock_guard lock(game.world.worldMutex);
        game.world.localPlayer.nickname.clear();
    }
    // Cancel leaves the nickname empty, so the box comes back, while the server is there to take it.
    std::string nickname;
    while (!IsValidNickname(nickname, false)) {
        if (auto typed = game.platform.dialogs.AskText("此昵称已被其他玩家使用，请重新取名（2-10字节）", "输入昵称", ""))
            nickname = *typed;
        if (ConnectionEnded(game)) return;
    }
    {
        std::lock_guard lock(game.world.worldMutex);
        game.world.localPlayer.nickname = nickname;
    }
    SendAwaitingReply(game, LoginStep::Registration, WriteMessage(NicknameRegistration{nickname}));
}

void PromptResumeLogin(Game& game) {
    game.loginStep = LoginStep::Boxes;
    Dialogs& dialogs = game.platform.dialogs;
    std::string saved, serverAddress;
    int playerId;
    {
        std::lock_guard lock(game.world.worldMutex);
        saved = game.world.savedNickname;
        playerId = game.world.localPlayer.playerId;
        serverAddress = game.world.localPlayer.serverAddress;
    }
    // With a good saved nickname Cancel logs in under it; without one the box comes back.
    std::string nickname;
    do {
        if (nickname.empty()) nickname = saved;
        if (auto typed = dialogs.AskText("输入上次所用的昵称：", "输入昵称", nickname)) nickname = *typed;
        if (ConnectionEnded(game)) return;
    } while (!IsValidNickname(nickname, false));
    std::string password;
    do {
        if (auto typed = dialogs.AskText("输入密码：（如没有设置过则直接回车", "密码", password, true)) password = *typed;
        if (ConnectionEnded(game)) return;
    } while (password.size() > 10);
    const std::string secret = KeptMachineSecret(game, serverAddress, nickname);
    SendAwaitingReply(game, LoginStep::ResumeLogin, WriteMessage(ResumeLogin{nickname, password, playerId, secret}));
    {
        std::lock_guard lock(game.world.worldMutex);
        game.world.localPlayer.nickname = nickname;
    }
    game.platform.window.SetEnabled(Control::DisplayBox, true);
}

}  // namespace lc
