#include "server/admission/password_checks.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "core/game.h"
#include "platform/client_address.h"
#include "platform/text.h"
#include "server/admission/login_waits.h"
#include "server/admission/machine_secrets.h"
#include "server/admission/password_hash.h"
#include "server/player_lookup.h"

namespace lc {
namespace {

// The lanes of the logins that wait: with a secret of one of their player's machines, and
// without.
constexpr size_t kMachineLane = 0;
constexpr size_t kOtherLane = 1;

// Whose turn a login waits for in its lane: its player's in the machine lane, so that however many
// machines, networks and secrets a player has, his logins there take one turn between each other
// player's; its network's in the other.
std::string TurnKey(const WaitingLogin& login) {
    return login.ownMachine ? "name:" + Trim(login.nicknameField) : NetworkGroupOf(login.sender);
}

// The network of the login a lane would give next; empty when none waits there.
std::string NextNetwork(const TurnQueue<WaitingLogin, 2>& waiting, size_t lane) {
    const WaitingLogin* next = waiting.Next(lane);
    return next != nullptr ? NetworkGroupOf(next->sender) : std::string();
}

// The lane to take the next login from: the one whose turn it is, or the other when none waits
// there, or when only the network that has just had its turn waits there and another waits in
// the other: no network has two turns in a row while another's login waits.
size_t NextLane(const ServerState& server) {
    const TurnQueue<WaitingLogin, 2>& waiting = server.waitingLogins;
    const size_t lane = waiting.Empty(server.nextLoginLane) ? 1 - server.nextLoginLane : server.nextLoginLane;
    const size_t other = 1 - lane;
    if (!waiting.Empty(other) && NextNetwork(waiting, lane) == server.lastLoginNetwork &&
        NextNetwork(waiting, other) != server.lastLoginNetwork)
        return other;
    return lane;
}

// The next login whose connection still waits for it; nullopt when none does. Those passed
// over leave unchecked.
std::optional<WaitingLogin> NextStillWaiting(Game& game) {
    World& world = game.world;
    ServerState& server = world.serverState;
    for (;;) {
        const size_t lane = NextLane(server);
        std::optional<WaitingLogin> login = server.waitingLogins.Pop(lane);
        if (!login) return login;
        const int k = login->placeholder;
        if (world.playerTable.Contains(k) && world.playerTable[k].clientAddress == login->sender) {
            server.nextLoginLane = 1 - lane;
            server.lastLoginNetwork = NetworkGroupOf(login->sender);
            return login;
        }
        LoginWaits::Arrived(game, *login).Withdrawn();
    }
}

// The routine of a checker: checks the logins in their turn until none waits.
void CheckPasswords(Game& game) {
    World& world = game.world;
    ServerState& server = world.serverState;
    std::unique_lock lock(world.worldMutex);
    for (;;) {
        // Once the server stops, what waits is dropped with the world: checked, it would hold
        // the program's end up by a check's time for each connection that waits.
        const std::optional<WaitingLogin> login =
            world.workerThreads.Stopping() ? std::nullopt : NextStillWaiting(game);
        if (!login) {
            --server.passwordCheckers;
            return;
        }
        server.loginsInCheck.push_back(*login);
        lock.unlock();
        const bool matches = PasswordMatches(login->hash, login->password);
        lock.lock();
        server.loginsInCheck.erase(std::find(server.loginsInCheck.begin(), server.loginsInCheck.end(), *login));
        login->finish(game, *login, matches);
    }
}

}  // namespace

namespace {

// Whether a login waiting for its check or being checked is one that `which` picks.
template <class Which>
bool AnyAwaiting(const World& world, Which which) {
    const ServerState& server = world.serverState;
    return std::any_of(server.loginsInCheck.begin(), server.loginsInCheck.end(), which) || server.waitingLogins.Any(which);
}

}  // namespace

bool AwaitsPasswordCheck(const World& world, const std::string& sender) {
    return AnyAwaiting(world, [&](const WaitingLogin& login) { return login.sender == sender; });
}

bool MachineAwaitsPasswordCheck(const World& world, const PlayerRecord& record, std::string_view secret) {
    const std::string machine = MachineOf(record, secret);
    if (machine.empty()) return false;
    return AnyAwaiting(world, [&](const WaitingLogin& login) {
        return login.ownMachine && SameNickname(login.nicknameField, record.nickname) &&
               MachineOf(record, login.secret) == machine;
    });
}

void AwaitPasswordCheck(Game& game, WaitingLogin login) {
    ServerState& server = game.world.serverState;
    const std::string key = TurnKey(login);
    const size_t lane = login.ownMachine ? kMachineLane : kOtherLane;
    server.waitingLogins.Push(key, std::move(login), lane);
    if (server.passwordCheckers >= kPasswordChecksAtOnce) return;
    // Once teardown has begun no checker starts, and what waits is dropped with the world.
    if (game.world.workerThreads.Start([&game] { CheckPasswords(game); })) ++server.passwordCheckers;
}

void ForgetWaitingLogin(Game& game, const std::string& sender) {
    // A connection has one login waiting at most.
    std::optional<WaitingLogin> gone;
    game.world.serverState.waitingLogins.RemoveIf([&](const WaitingLogin& login) {
        if (login.sender != sender) return false;
        gone = login;
        return true;
    });
    // Its password never checked, it was no guess and no failed attempt.
    if (gone) LoginWaits::Arrived(game, *gone).Withdrawn();
}

}  // namespace lc
