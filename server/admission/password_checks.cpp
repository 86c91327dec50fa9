#include "server/admission/password_checks.h"

#include <algorithm>
#include <mutex>
#include <optional>

#include "core/game.h"
#include "platform/client_address.h"
#include "server/admission/machine_secrets.h"
#include "server/admission/password_hash.h"
#include "server/player_lookup.h"

namespace lc {
namespace {

// The next login whose connection still waits for it; nullopt when none does.
std::optional<WaitingLogin> NextStillWaiting(World& world) {
    for (;;) {
        std::optional<WaitingLogin> login = world.serverState.waitingLogins.Pop();
        if (!login) return login;
        const int k = login->placeholder;
        if (world.playerTable.Contains(k) && world.playerTable[k].clientAddress == login->sender) return login;
    }
}

// The routine of a checker: checks the logins in their turn until none waits.
void CheckPasswords(Game& game) {
    World& world = game.world;
    ServerState& server = world.serverState;
    std::unique_lock lock(world.worldMutex);
    for (;;) {
        const std::optional<WaitingLogin> login = NextStillWaiting(world);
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
    const std::string network = NetworkGroupOf(login.sender);
    server.waitingLogins.Push(network, std::move(login));
    if (server.passwordCheckers >= kPasswordChecksAtOnce) return;
    // Once teardown has begun no checker starts, and what waits is dropped with the world.
    if (game.world.workerThreads.Start([&game] { CheckPasswords(game); })) ++server.passwordCheckers;
}

}  // namespace lc
