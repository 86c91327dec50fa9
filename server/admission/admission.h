#pragma once
// Who comes into a server's game, and what he may hold of it: the whole admission policy, one
// rule for each scarce thing. Each rule's code is in the file named beside it.
//
// The principle: what is scarce is shared by network (an IPv4 /24, an IPv6 /48, what one site is
// given), and taken back only from the network that holds the most of it; nothing is taken from a
// lone player on a timer, and nobody is refused on a cap that one stranger can fill. Only the
// server's own secret proves a machine: what a client says of itself proves nothing.
//
// Connections (connections.h; the server control enforces them as it accepts): the server holds
// at most maxConnections connections and maxConnectionsPerAddress from one address (an IPv6 /64
// counts as one). When they are all taken, a newcomer gets in by closing a connection that has
// not logged in, which is told why: of the network that holds the most such, his own counting
// him, one that has not said who it is before one that has, the youngest first. He is turned
// away only when every connection is a player's (a login with a secret of one of its player's
// machines counts as his while it waits for its check). A connection that does not say who it is within
// 30 seconds is closed; one that has, 30 minutes after it came, unless its player has logged in
// or his login waits for its password check.
//
// Lords (new_games.h): a game is new from its lord until it has been played: until it has made a
// move or a world action and ten minutes of the game clock have passed since its lord. An idle game
// stays new however long it waits. A new game that has made a move or a world action is being
// played: it is its player's for as long as the server keeps a game he has left, whatever his
// connection does, so it is never given to a newcomer and does not count among its network's new
// games. A newcomer who finds no free lord is given the lord of the youngest new game not being
// played (idle, its player connected or not, or left by him) of the network that holds the most
// such games, only when that network holds at least two more of them than his own network holds
// lords of any game (played, being played or new), so that a network never takes from one holding
// fewer lords than it does; its player, if connected, is told so and his connection closes. No lord
// is taken on a timer: a player alone in his network who reads, is slow, drops or sits at the login
// boxes never gives way to a stranger's network, a player who has moved keeps his game through a
// dropped line, whatever network he shares, and a network that takes many lords gives those it does
// not play back to newcomers from elsewhere however long it waits. A new game its player has left
// is given up once he has been away five minutes, or thirty when he set a password (the time a
// login may take); a played game stays however long its player is away, until its generals desert
// him by the game's own rule. The snapshot keeps which games are new and each player's network, so
// a restart changes none of this (its players away since it stopped). A snapshot written before it
// kept them brings every game back played and of no network: on that first start none of its games
// is given to a newcomer or given up while its player is away (only the desertion of his generals
// frees them), and their lords count against no newcomer's network until their players log in
// again. A new game that comes to nothing (its player closes at the nickname box, or is told that
// no lord is left after all) holds neither his machine nor his nickname. One address starts at most
// newGamesPerHour new games an hour.
//
// Password checks (password_checks.h, password_hash.h): a check takes much memory for a moment,
// so only two run at once; logins wait their turn rather than be refused, in two lanes that take
// turns: logins with a secret of one of their player's machines, each player's in the order they
// came and the players in turn; and the others, each network's in the order they came and the
// networks in turn. Whatever one network sends, a login from another is checked within about two
// checks' time. A login with its machine's secret waits behind at most one login of each other
// player who has logins with his machines' secrets waiting, however many machines, networks and
// secrets he has, and one of the other lane's between each, whatever strangers of however many
// networks send there. A connection has at most one login waiting or in check, and a login whose
// connection closes leaves the line, so what waits is bounded by the connections.
//
// Secrets (machine_secrets.h): at each login the server gives the machine a secret of its own;
// the nickname keeps those of its last four machines, so a login from one machine leaves the
// others' valid. The secret a machine logged in with counts beside the one given in its place
// until that one has been used, so a line that drops before it arrives leaves the machine its
// own. A machine with its secret waits for nothing below, on one line at a time (a login with
// one of its secrets that waits for its check makes the others with them a stranger's). A wrong
// password sent with a secret voids its machine's: a secret seen by a stranger buys him one guess.
//
// Address and name waits (login_waits.h): a login is counted as it arrives. One address may fail
// five times in ten minutes (a nickname not found, a wrong password, a try before the name's
// wait is over), then it waits ten minutes. Each wrong password at a nickname makes the next
// try at it wait, 2 seconds after the first and twice as long after each, at most 30, wherever
// it comes from, but for a network's first try at the nickname within ten minutes, which goes
// ahead at once. A login that succeeds takes its count back and clears the nickname's waits; one
// whose password is never checked (its connection closed while it waited its turn), or whose
// right password's answer found its connection gone, takes its own counts back: only a checked
// wrong password is a guess.
//
// What this does not stop: strangers with addresses in hundreds of networks, one or two each, look
// like that many newcomers; a stranger who makes a move in each of his games holds them as long as
// any player who has moved keeps his (five minutes away, thirty with a password), and for good once
// ten minutes have passed; a stranger who starts an idle game in a player's network before the
// player comes makes him one of two new games there: until his first move, his game (the younger)
// may go to a newcomer from a network that holds no lord, while he reads or after his line drops;
// strangers within a player's own network share its turn and its first try at his nickname; a
// stranger who logs in again and again to many games of his own, each from its machines with their
// secrets, makes a player on his own machine wait about a check's time for each of those games. And
// honest players behind one router are one network: those of them who have not made a move yet
// count together, and while strangers of other networks hold the other lords, their youngest such
// games may go to newcomers from networks that hold at least two lords fewer than such games of
// theirs; and while they hold many lords, they take no game from networks holding fewer, so when
// strangers hold the other lords spread thin over networks of their own, the last of them to come
// get lords only as lords come free.
#include "server/admission/connections.h"
#include "server/admission/login_waits.h"
#include "server/admission/machine_secrets.h"
#include "server/admission/new_games.h"
#include "server/admission/password_checks.h"
#include "server/admission/password_hash.h"
