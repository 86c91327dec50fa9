#pragma once
// The password checks of logins (the policy is admission.h's). A check takes much memory and a
// noticeable time, so only kPasswordChecksAtOnce run at once, off the world lock and off the
// connections' workers; the logins wait their turn in two lanes that take turns: those that came
// with a secret of one of their player's machines in one, each player's logins in the order they
// came and the players in turn, one login each; the others in the other, each network's (an IPv4
// /24's, an IPv6 /48's) logins in the order they came and the networks in turn. A network has no
// second turn in a row, in either lane, while another network's login waits in either. So a
// login with its machine's secret waits for a free check behind at most one login of each other
// player with logins of his machines waiting, however many machines, networks and secrets he
// has (a machine's secret counts on one line at a time), and one of the other lane's between
// each, however many networks send logins without a secret; and however many logins one network
// sends without a secret, another network's login waits behind at most one of them in its lane,
// and is checked within about two checks' time. Nobody is told to come back later for it. A
// connection has at most one login waiting or being checked, and a login whose connection
// closes leaves the line at once, so what waits is bounded by the connections the server holds
// (a check begun runs to its end, its answer going nowhere).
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
