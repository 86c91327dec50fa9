#pragma once
// Connections (the policy is admission.h's). The server control enforces them as it accepts,
// closes and times its connections (platform/tcp_server.h); what this server sets for it is here:
// the limits from the host's settings, what a connection turned away is told, and the close of a
// connection that has not logged in by its login time.
#include <string>

#include "platform/tcp_server.h"

namespace lc {

struct Game;

// The control's limits with the host's maxConnections and maxConnectionsPerAddress.
TcpServerControl::Limits ConnectionLimits(const Game& game);
// What a connection turned away at accept, or closed to let a newcomer in, is told first; the
// client shows it as it shows any refusal, in a message box.
std::string RefusalAtAccept(TcpServerControl::AcceptRefusal reason);
// At the connection's login time: closes it unless it belongs to a named player by now or its
// login waits for a password check (a contact that never resumed or never took a nickname).
void CloseUnlessLoggedIn(Game& game, const std::string& client);

}  // namespace lc
