#pragma once
// What a login attempt may cost the server, decided the moment it arrives and under the world
// lock: an attempt is counted against its address before anything is checked, and a password
// guess against its name as well, so that attempts sent all at once are held to the same limits
// as attempts sent one by one; a name's wait after wrong guesses does not hold up the first
// guess from a network that has made none there lately. Only a few password checks run at once; a stranger past them is
// told to come back in a moment. A login that succeeds takes its count back. The owner's own
// machine, known by the secret the server gave it, is held to none of this.
#include <cstdint>
#include <string>

#include "core/attempt_log.h"

namespace lc {

struct Game;

// Failed logins from one address (a name not found, a wrong password, a guess that came before
// the name's wait was over): this many within the window, then the address waits.
inline constexpr AttemptLimit kResumeFailureLimit{.most = 5, .windowMs = 10 * 60'000};
// Wrong passwords at one name make the next guess at it wait, from anywhere...
inline constexpr AttemptLimit kGuessesAtName{.most = 16, .windowMs = 10 * 60'000};
// ...but for a network's (an IPv4 /24's, an IPv6 /48's) first guess at the name within the
// window: guesses from other networks, however many, keep nobody's own network waiting.
inline constexpr AttemptLimit kNetworkFirstGuess{.most = 1, .windowMs = 10 * 60'000};
// Password checks of strangers at once; the others are told to try again shortly.
inline constexpr int kStrangerPasswordChecks = 2;

class LoginAdmission {
public:
    // name: the nickname as the player typed it (trimmed); ownMachine: the attempt carried the
    // secret of the name's record. The caller holds the world lock for every call but the
    // password check itself.
    LoginAdmission(Game& game, const std::string& sender, const std::string& name, bool ownMachine);

    // Counts the attempt against the address; the refusal text when the address must wait first.
    std::string Arrive();
    // The refusal text when a guess at the (existing) name comes before its wait is over.
    std::string NameWaits();
    // Counts a password guess at the name and takes a place among the checks that run; the
    // refusal text when none is free. EndCheck gives the place back.
    std::string BeginCheck();
    void EndCheck();
    // A wrong password that needed no check (a password sent for a game that has none).
    void WrongPassword();
    // The player is in: his attempt was no failure, and his name's guesses are forgotten.
    void Succeeded();

private:
    void CountGuess();

    Game& game_;
    std::string address_;
    std::string name_;
    std::string nameInNetwork_;
    bool ownMachine_;
    int64_t now_;
    bool counted_ = false;
    bool checking_ = false;
};

}  // namespace lc
