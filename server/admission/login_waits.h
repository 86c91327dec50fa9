#pragma once
// The waits of a login (the policy is admission.h's), decided the moment it arrives and under
// the world lock: an attempt is counted against its address before anything is checked, and a
// password guess against its name as well, so that attempts sent all at once are held to the
// same limits as attempts sent one by one. A name's wait after wrong guesses does not hold up the
// first guess from a network that has made none there lately. A login that succeeds, or that
// leaves without its password checked, or whose right password's answer went nowhere, takes its
// counts back: only a checked wrong password is a failure. The owner's own machine, known by a
// secret the server gave it, is held to none of this.
#include <cstdint>
#include <string>

#include "core/attempt_log.h"

namespace lc {

struct Game;
struct WaitingLogin;

// Failed logins from one address (a name not found, a wrong password, a guess that came before
// the name's wait was over): this many within the window, then the address waits.
inline constexpr AttemptLimit kResumeFailureLimit{.most = 5, .windowMs = 10 * 60'000};
// Wrong passwords at one name make the next guess at it wait, from anywhere...
inline constexpr AttemptLimit kGuessesAtName{.most = 16, .windowMs = 10 * 60'000};
// ...but for a network's (an IPv4 /24's, an IPv6 /48's) first guess at the name within the
// window: guesses from other networks, however many, keep nobody's own network waiting.
inline constexpr AttemptLimit kNetworkFirstGuess{.most = 1, .windowMs = 10 * 60'000};

class LoginWaits {
public:
    // name: the nickname as the player typed it (trimmed); ownMachine: the attempt carried a
    // secret of the name's record. The caller holds the world lock for every call.
    LoginWaits(Game& game, const std::string& sender, const std::string& name, bool ownMachine);
    // The same login once more, once it has waited for its password check: Arrive let it through
    // as it arrived, and its guess was counted.
    static LoginWaits Arrived(Game& game, const WaitingLogin& login);

    // Counts the attempt against the address; the refusal text when the address must wait first.
    std::string Arrive();
    // The refusal text when a guess at the (existing) name comes before its wait is over.
    std::string NameWaits();
    // Counts a password guess at the name, made the moment it goes to be checked (or turned
    // away without a check: a password sent for a game that has none).
    void CountGuess();
    // The player is in: his attempt was no failure, and his name's guesses are forgotten.
    void Succeeded();
    // The login was no attempt after all: it left the line for its password check unchecked (its
    // connection closed, by the player, a drop or to make room), or its password was right and
    // its connection had gone. Its own counts, at the address and the name, are taken back.
    void Withdrawn();
    int64_t ArrivedMs() const { return now_; }

private:
    Game& game_;
    std::string address_;
    std::string name_;
    std::string nameInNetwork_;
    bool ownMachine_;
    int64_t now_;
    bool counted_ = false;
    bool guessed_ = false;
};

}  // namespace lc
