#pragma once
// Sending a catalogued message to one connection of this server. Sends queue to the socket's
// thread and never wait, so they may be made with the world lock held; a send to a connection
// that has gone is dropped.
#include <string>

#include "core/game.h"
#include "server/server_logs.h"
#include "protocol/wire_messages.h"

namespace lc {

template <class M>
void SendTo(Game& game, const std::string& client, const M& message) {
    if (!client.empty()) game.platform.server.Send(client, WriteMessage(message));
}

// Sends the refusal, then closes the connection once it is written; the client-left handling
// follows.
template <class M>
void RefuseAndClose(Game& game, const std::string& client, const M& message) {
    SendTo(game, client, message);
    game.platform.server.Disconnect(client);
}

}  // namespace lc
