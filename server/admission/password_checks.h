#pragma once
// The password checks of logins (the policy is admission.h's). A check takes much memory and a
// noticeable time, so only kPasswordChecksAtOnce run at once, off the world lock and off the
// connections' workers; the logins wait their turn in two lanes that take turns: those that
// came with a secret of one of their player's machines in one, the others in the other. In each
// lane, each network's (an IPv4 /24's, an IPv6 /48's) logins wait in the order they came, and
// the networks in turn, one login each; a network that has just had its turn in one lane comes
// after the others in both, and has no second turn in a row while another network's login waits
// in either lane. So however many networks send logins without a machine's secret, a
// login with one waits behind at most one of theirs for a free check, and behind the other
// machines' logins of its lane, at most one for each machine a nickname keeps (a machine's
// secret counts on one line at a time); and however many logins one network sends, another
// network's login waits behind at most one of them in its lane, and is checked within about two
// checks' time. Nobody is told to come back later for it. A connection has at most one login
// waiting or being checked, and a login whose connection closes leaves the line at once, so what
// waits is bounded by the connections the server holds (a check begun runs to its end, its
// answer going nowhere).
#include <string>
#include <string_view>

#include "core/server_state.h"

namespace lc {

struct Game;
struct PlayerRecord;
struct World;

inline constexpr int kPasswordChecksAtOnce = 2;

// Whether a login of that connection waits for its check or is being checked. Caller holds the
// world lock.
bool AwaitsPasswordCheck(const World& world, const std::string& sender);
// Whether a login that came with a secret of the record's machine that `secret` is one of, as
// one of its machines', waits for its check or is being checked: a machine logs in once at a
// time, so its secrets sent on many lines at once are a machine's on one of them only. Caller
// holds the world lock.
bool MachineAwaitsPasswordCheck(const World& world, const PlayerRecord& record, std::string_view secret);
// Puts the login in line for its check; its finish runs, with the world lock held, once the
// check is done. Caller holds the world lock.
void AwaitPasswordCheck(Game& game, WaitingLogin login);
// The connection has closed: its login waiting for a check leaves the line, and is counted
// neither as a failed attempt nor as a guess. Caller holds the world lock.
void ForgetWaitingLogin(Game& game, const std::string& sender);

}  // namespace lc
