#include "server/resume_player.h"

#include <algorithm>
#include <cstdint>
#include <mutex>

#include "core/game.h"
#include "platform/text.h"
#include "server/client_left.h"
#include "server/password_check.h"
#include "server/player_lookup.h"
#include "server/world_query.h"
#include "server/server_send.h"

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
const char* const kAddressWaits = "您所在的网络密码错误次数太多，请十分钟后再试！";
const char* const kNoPasswordElsewhere =
    "此昵称没有设置密码，只能在建立它的电脑上继续游戏。请回到自己的电脑上继续游戏，并设置密码！";

// Wrong passwords at a name make the next guess at it wait, a little longer after each: a few
// seconds at first, never more than half a minute, so that the owner is never kept out for long
// while guesses from anywhere stay slow. A name's guesses are forgotten after ten quiet minutes.
constexpr AttemptLimit kGuessesAtName{.most = 16, .windowMs = 10 * 60'000};
constexpr int64_t kFirstGuessWaitMs = 2000;
constexpr int64_t kLongestGuessWaitMs = 30'000;

// How long the next guess at the name must still wait; 0 when it may go ahead.
int64_t GuessWaitMs(AttemptLog& guesses, const std::string& name, int64_t now) {
    const int wrong = guesses.Attempts(kGuessesAtName, name, now);
    if (wrong == 0) return 0;
    const int64_t wait = std::min(kFirstGuessWaitMs << std::min(wrong - 1, 8), kLongestGuessWaitMs);
    return std::max<int64_t>(0, *guesses.Newest(name) + wait - now);
}

std::string NameWaits(int64_t waitMs) {
    return "此昵称的密码刚刚被输错，请" + Dec(static_cast<int>((waitMs + 999) / 1000)) + "秒后再试！";
}

std::string AddressKey(const std::string& sender) { return AddressGroupOf(sender); }

// The placeholder of a continuing contact made by this very connection: the one record a
// resume may land on. A new-game record (it has an identity) or a named one would pass its
// lord on to the resumed player.
bool IsContinuingContact(const World& world, int n, const std::string& sender) {
    return IsSendersIndex(world, n, sender) && world.playerTable[n].nickname.empty() &&
           world.playerTable[n].identity.empty();
}

}  // namespace

void ResumePlayer(Game& game, std::string_view message, const std::string& sender) {
    const ReadResult<ResumeLogin> login = ReadMessage<ResumeLogin>(message);
    if (!login) return;
    // The nickname field as the client padded it; the password without its left padding, which
    // is the password itself: none may begin with a space.
    const std::string nicknameField = FixedText(login->nickname, 10);
    const std::string name = Trim(nicknameField);
    const std::string& password = login->password;
    const int n = login->playerIndex;
    World& world = game.world;
    AttemptLog& failures = world.serverState.loginFailures;
    AttemptLog& guesses = world.serverState.guessesAtNames;
    const int64_t now = game.platform.clock.SteadyMs();
    // A failure counts against the address, and a wrong password also against the name.
    auto fail = [&](const std::string& text, bool wrongPassword) {
        failures.Count(kResumeFailureLimit, AddressKey(sender), now);
        if (wrongPassword) guesses.Count(kGuessesAtName, name, now);
        RefuseAndClose(game, sender, DisplayText{text});
    };
    auto resume = [&](int f) {
        // The address keeps its count: a login to one's own game does not clear guesses at others.
        guesses.Forget(name);
        // Still online on a connection that has not been seen to end (a line that dropped
        // without a word): that one is over now.
        if (const std::string old = world.playerTable[f].clientAddress; !old.empty()) {
            PlayerLeft(game, f);
            game.platform.server.Disconnect(old);
        }
        MoveRecord(world, f, n);
        AppendNews(world, nicknameField + "再次回到了战场！");
        SendTo(game, sender, StateOf(world, n));
        game.platform.server.MarkLoggedIn(sender);
    };
    std::string hash;
    {
        std::lock_guard lock(world.worldMutex);
        if (!IsContinuingContact(world, n, sender)) return;
        const int f = SavedRecordOf(world, nicknameField);
        if (f != 0 && world.playerTable[f].identity.empty()) {
            const PlayerRecord& saved = world.playerTable[f];
            RefuseAndClose(game, sender,
                           DisplayText{LastOfflineEvent(saved) +
                                       "\r\n抱歉，你已经全军覆灭，连主公都隐退了，请重新开始游戏，并使用另一个昵称再重整旗鼓吧！"});
            return;
        }
        // The owner on his own machine is never kept waiting, whoever guesses under his name or
        // from his address.
        const bool ownMachine = f != 0 && world.playerTable[n].contactIdentity == world.playerTable[f].identity;
        if (!ownMachine) {
            if (failures.Exhausted(kResumeFailureLimit, AddressKey(sender), now)) {
                RefuseAndClose(game, sender, DisplayText{kAddressWaits});
                return;
            }
            if (const int64_t wait = f != 0 ? GuessWaitMs(guesses, name, now) : 0; wait > 0) {
                RefuseAndClose(game, sender, DisplayText{NameWaits(wait)});
                return;
            }
        }
        if (f == 0) {
            fail(kNotFound, false);
            return;
        }
        const PlayerRecord& saved = world.playerTable[f];
        if (saved.password.empty()) {
            if (!password.empty()) fail(kWrongPassword, true);
            else if (!ownMachine) fail(kNoPasswordElsewhere, false);
            else resume(f);
            return;
        }
        hash = saved.password;
    }
    // Checked without the lock: it takes a noticeable time.
    const bool matches = PasswordMatches(hash, password);
    std::lock_guard lock(world.worldMutex);
    // This connection may have gone, or another login taken the record, meanwhile.
    if (!IsContinuingContact(world, n, sender)) return;
    const int f = SavedRecordOf(world, nicknameField);
    if (f == 0 || world.playerTable[f].password != hash) {
        RefuseAndClose(game, sender, DisplayText{kNotFound});
        return;
    }
    if (!matches) {
        fail(kWrongPassword, true);
        return;
    }
    resume(f);
}

}  // namespace lc
