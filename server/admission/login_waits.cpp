#include "server/admission/login_waits.h"

#include <algorithm>

#include "core/game.h"
#include "platform/client_address.h"
#include "platform/text.h"

namespace lc {
namespace {

constexpr int64_t kFirstGuessWaitMs = 2000;
constexpr int64_t kLongestGuessWaitMs = 30'000;

const char* const kAddressWaits = "您的网络地址密码错误次数太多，请十分钟后再试！";

// How long the next guess at the name must still wait: a few seconds after the first wrong
// one, twice as long after each, never more than half a minute; 0 when it may go ahead.
int64_t GuessWaitMs(AttemptLog& guesses, const std::string& name, int64_t now) {
    const int wrong = guesses.Attempts(kGuessesAtName, name, now);
    if (wrong == 0) return 0;
    const int64_t wait = std::min(kFirstGuessWaitMs << std::min(wrong - 1, 8), kLongestGuessWaitMs);
    return std::max<int64_t>(0, *guesses.Newest(name) + wait - now);
}

}  // namespace

LoginWaits::LoginWaits(Game& game, const std::string& sender, const std::string& name, bool ownMachine)
    : game_(game),
      address_(AddressGroupOf(sender)),
      name_(name),
      nameInNetwork_(name + '\n' + NetworkGroupOf(sender)),
      ownMachine_(ownMachine),
      now_(game.platform.clock.SteadyMs()) {}

LoginWaits LoginWaits::Arrived(Game& game, const WaitingLogin& login) {
    LoginWaits waits(game, login.sender, Trim(login.nicknameField), login.ownMachine);
    waits.now_ = login.arrivedMs;
    // What a login that went to its check was counted: the attempt, and the guess at the name.
    waits.counted_ = waits.guessed_ = !login.ownMachine;
    return waits;
}

std::string LoginWaits::Arrive() {
    if (ownMachine_) return {};
    AttemptLog& failures = game_.world.serverState.loginFailures;
    if (failures.Exhausted(kResumeFailureLimit, address_, now_)) return kAddressWaits;
    failures.Count(kResumeFailureLimit, address_, now_);
    counted_ = true;
    return {};
}

std::string LoginWaits::NameWaits() {
    if (ownMachine_) return {};
    ServerState& server = game_.world.serverState;
    if (!server.networkFirstGuesses.Exhausted(kNetworkFirstGuess, nameInNetwork_, now_)) return {};
    const int64_t wait = GuessWaitMs(server.guessesAtNames, name_, now_);
    if (wait == 0) return {};
    return "此昵称的密码刚刚被输错，请" + Dec(static_cast<int>((wait + 999) / 1000)) + "秒后再试！";
}

void LoginWaits::CountGuess() {
    if (ownMachine_) return;
    guessed_ = true;
    ServerState& server = game_.world.serverState;
    server.guessesAtNames.Count(kGuessesAtName, name_, now_);
    server.networkFirstGuesses.Count(kNetworkFirstGuess, nameInNetwork_, now_);
}

void LoginWaits::Succeeded() {
    ServerState& server = game_.world.serverState;
    if (counted_) server.loginFailures.Withdraw(address_, now_);
    counted_ = false;
    server.guessesAtNames.Forget(name_);
}

void LoginWaits::Withdrawn() {
    ServerState& server = game_.world.serverState;
    if (counted_) server.loginFailures.Withdraw(address_, now_);
    if (guessed_) {
        server.guessesAtNames.Withdraw(name_, now_);
        server.networkFirstGuesses.Withdraw(nameInNetwork_, now_);
    }
    counted_ = guessed_ = false;
}

}  // namespace lc
