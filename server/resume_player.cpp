#include "server/resume_player.h"

#include <mutex>

#include "core/game.h"
#include "platform/text.h"
#include "server/admission/login_waits.h"
#include "server/admission/machine_secrets.h"
#include "server/admission/password_checks.h"
#include "server/client_left.h"
#include "server/player_lookup.h"
#include "server/server_send.h"
#include "server/world_query.h"

namespace lc {
namespace {

// The record of that name, online or not. An empty name finds nothing: blank slots have no name.
int SavedRecordOf(const World& world, const std::string& nicknameField) {
    if (Trim(nicknameField).empty()) return 0;
    for (int k = 1; k <= world.playerTable.Count(); ++k)
        if (SameNickname(world.playerTable[k].nickname, nicknameField)) return k;
    return 0;
}

std::string LastOfflineEvent(const PlayerRecord& record) {
    return record.offlineEvents.Empty() ? std::string() : record.offlineEvents[record.offlineEvents.Count()];
}

// Moves record f onto index n, and with it every city and general that f owned.
void MoveRecord(World& world, int f, int n) {
    PlayerRecord moved = world.playerTable[f];
    const PlayerRecord& placeholder = world.playerTable[n];
    moved.nickname = Trim(moved.nickname);
    moved.clientAddress = placeholder.clientAddress;
    moved.contactIdentity = placeholder.contactIdentity;
    moved.ipAddress = placeholder.ipAddress;
    moved.playerId = n;
    world.playerTable[n] = std::move(moved);
    world.playerTable[f] = world.playerTemplate;
    for (auto& column : world.mapGrid)
        for (MapCell& cell : column)
            if (cell.GetOwner() == f) cell.SetOwner(n);
    for (GameEntity& general : world.roster)
        if (general.GetOwner() == f) general.SetOwner(n);
}

ResumeState StateOf(const World& world, int n) {
    const PlayerRecord& record = world.playerTable[n];
    ResumeState state{.gold = record.gold, .score = record.score, .x = record.mapX, .y = record.mapY};
    for (const GameEntity& general : world.roster) {
        if (general.GetOwner() != n) continue;
        state.generals.push_back({general.GetId(), general.GetHp(), general.GetTroops(), general.GetWeaponAt(1),
                                  general.GetArmourAt(1), general.GetMapX(), general.GetMapY(), general.GetScore()});
    }
    for (int x = 1; x <= world.mapGrid.Count(); ++x) {
        for (int y = 1; y <= world.mapGrid[x].Count(); ++y) {
            const MapCell& cell = world.mapGrid[x][y];
            if (cell.GetOwner() == n) state.cities.push_back({x, y, cell.GetToll(), cell.GetCellValue(), cell.GetDefence()});
        }
    }
    // The count the client reads is the number of general records that follow it.
    state.generalCount = static_cast<int>(state.generals.size());
    return state;
}

const char* const kNotFound = "没有找到这个昵称，或者此昵称已经被人占用！请重新尝试连接。";
const char* const kWrongPassword = "密码错误，请重新尝试连接！";
const char* const kEarlierLineOpen = "你上次的连接还没有断开，请十秒后再试！";
const char* const kNoPasswordElsewhere =
    "此昵称没有设置密码，只能在建立它的电脑上继续游戏。请回到自己的电脑上继续游戏，并设置密码！";

// The placeholder of a continuing contact made by this very connection: the one record a
// resume may land on. A new-game record (it has an identity) or a named one would pass its
// lord on to the resumed player.
bool IsContinuingContact(const World& world, int n, const std::string& sender) {
    return IsSendersIndex(world, n, sender) && world.playerTable[n].nickname.empty() &&
           world.playerTable[n].identity.empty();
}

// Refused: told why, and the connection closes.
void Refuse(Game& game, const std::string& sender, const std::string& text) {
    RefuseAndClose(game, sender, DisplayText{text});
}

// Takes record f up on the continuing contact n of sender, whose machine sent `secret`.
void Resume(Game& game, int f, int n, const std::string& sender, const std::string& nicknameField,
            const std::string& secret) {
    World& world = game.world;
    // Still online on a connection that has not been seen to end (a line that dropped without
    // a word): that one is over now.
    if (const std::string old = world.playerTable[f].clientAddress; !old.empty()) {
        PlayerLeft(game, f);
        game.platform.server.Disconnect(old);
    }
    MoveRecord(world, f, n);
    AppendNews(world, nicknameField + "再次回到了战场！");
    SendTo(game, sender, StateOf(world, n));
    GiveMachineSecret(game, n, secret);
    game.platform.server.MarkLoggedIn(sender);
}

// After the password check of a login; the world lock is held.
void FinishResume(Game& game, const WaitingLogin& login, bool matches) {
    World& world = game.world;
    LoginWaits waits = LoginWaits::Arrived(game, login);
    // This connection may have gone, or another login taken the record, meanwhile: a right
    // password whose answer goes nowhere was no failed attempt.
    if (!IsContinuingContact(world, login.placeholder, login.sender)) {
        if (matches) waits.Withdrawn();
        return;
    }
    const int f = SavedRecordOf(world, login.nicknameField);
    if (f == 0 || world.playerTable[f].password != login.hash) return Refuse(game, login.sender, kNotFound);
    if (!matches) {
        VoidMachineSecret(world.playerTable[f], login.secret);
        return Refuse(game, login.sender, kWrongPassword);
    }
    waits.Succeeded();
    Resume(game, f, login.placeholder, login.sender, login.nicknameField, login.secret);
}

}  // namespace

void ResumePlayer(Game& game, std::string_view message, const std::string& sender) {
    const ReadResult<ResumeLogin> login = ReadMessage<ResumeLogin>(message);
    if (!login) return;
    // The nickname field as the client padded it; the password without its left padding, which
    // is the password itself: none may begin with a space.
    const std::string nicknameField = FixedText(login->nickname, 10);
    const std::string& password = login->password;
    const int n = login->playerIndex;
    World& world = game.world;
    auto refuse = [&](const std::string& text) { Refuse(game, sender, text); };
    std::lock_guard lock(world.worldMutex);
    if (!IsContinuingContact(world, n, sender) || AwaitsPasswordCheck(world, sender)) return;
    const int f = SavedRecordOf(world, nicknameField);
    if (f != 0 && world.playerTable[f].identity.empty()) {
        const PlayerRecord& saved = world.playerTable[f];
        return refuse(LastOfflineEvent(saved) +
                      "\r\n抱歉，你已经全军覆灭，连主公都隐退了，请重新开始游戏，并使用另一个昵称再重整旗鼓吧！");
    }
    // Only a secret the server gave one of the owner's machines spares him the waits below, and
    // only on one line at a time.
    const bool ownMachine = f != 0 && KnowsMachine(world.playerTable[f], login->secret) &&
                            !MachineAwaitsPasswordCheck(world, world.playerTable[f], login->secret);
    LoginWaits waits(game, sender, Trim(nicknameField), ownMachine);
    if (std::string refusal = waits.Arrive(); !refusal.empty()) return refuse(refusal);
    if (f == 0) return refuse(kNotFound);
    if (std::string refusal = waits.NameWaits(); !refusal.empty()) return refuse(refusal);
    PlayerRecord& saved = world.playerTable[f];
    if (saved.password.empty()) {
        if (!password.empty()) {
            waits.CountGuess();
            VoidMachineSecret(saved, login->secret);
            return refuse(kWrongPassword);
        }
        // Such a game is taken up on the machine that made it. What a client says of its
        // machine proves nothing, so this only tells an honest player where to go; it lifts
        // none of the waits above.
        if (!ownMachine && world.playerTable[n].contactIdentity != saved.identity) return refuse(kNoPasswordElsewhere);
        // No password vouches for him: a connection of his that still answers stays. One
        // that does not is found out by a probe within seconds, and he tries again.
        if (!saved.clientAddress.empty()) {
            game.platform.server.SendConfirmed(saved.clientAddress, WriteMessage(LivenessProbe{}));
            return refuse(kEarlierLineOpen);
        }
        waits.Succeeded();
        return Resume(game, f, n, sender, nicknameField, login->secret);
    }
    waits.CountGuess();
    // A login with a secret of one of his machines is the player's, on one line at a time: while
    // it waits for its check, newcomers who need room are given strangers' connections, not his.
    if (ownMachine) game.platform.server.MarkLoggedIn(sender);
    AwaitPasswordCheck(game, WaitingLogin{.sender = sender,
                                          .placeholder = n,
                                          .nicknameField = nicknameField,
                                          .password = password,
                                          .secret = login->secret,
                                          .hash = saved.password,
                                          .ownMachine = ownMachine,
                                          .arrivedMs = waits.ArrivedMs(),
                                          .finish = FinishResume});
}

}  // namespace lc
