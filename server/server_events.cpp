#include "server/server_events.h"

#include <cstdio>
#include <memory>

#include "core/game.h"
#include "platform/runtime_error.h"
#include "server/admission/connections.h"
#include "server/client_left.h"
#include "server/dispatch_client_message.h"
#include "server/server_send.h"

namespace lc {

namespace {

bool ConnectWithQueues(Game& game, const std::shared_ptr<ConnectionQueues>& queues) {
    TcpServerControl& server = game.platform.server;
    server.SetLimits(ConnectionLimits(game));
    TcpServerControl::Events events;
    events.refusal = RefusalAtAccept;
    events.clientEntered = [&game](const std::string& client) {
        GuardEvent([&] { OnServerClientEntered(game, client); });
    };
    events.dataArrived = [&game, queues](const std::string& client, const std::string& message) {
        GuardEvent([&] { OnServerDataArrived(game, *queues, client, message); });
    };
    // Right after the few messages it sent last, so that what a player sent just before leaving
    // is handled while he is still online, and a flood left behind is not.
    events.clientLeft = [&game, queues](const std::string& client) {
        GuardEvent([&] { queues->PostLeave(client, [&game, client] { OnServerClientLeft(game, client); }); });
    };
    // Behind what the connection has sent: a login on its way still counts.
    events.loginDue = [&game, queues](const std::string& client) {
        GuardEvent([&] {
            if (!queues->Post(client, [&game, client] { CloseUnlessLoggedIn(game, client); }))
                game.platform.server.Disconnect(client);
        });
    };
    server.SetEvents(std::move(events));
    if (server.IsListening() || server.Listen()) return true;
    std::fprintf(stderr, "liecheng: not listening on port %u: %s\n", static_cast<unsigned>(server.Port()),
                 server.ListenError().c_str());
    return false;
}

}  // namespace

bool ConnectServerControl(Game& game) {
    return ConnectWithQueues(game, std::make_shared<ConnectionQueues>(game.world.workerThreads));
}

std::function<void()> ConnectServerControlDuringStartUp(Game& game) {
    auto queues = std::make_shared<ConnectionQueues>(game.world.workerThreads);
    queues->Hold();
    ConnectWithQueues(game, queues);
    return [queues] { queues->Release(); };
}

void OnServerClientEntered(Game& game, const std::string& client) { SendTo(game, client, IdentityRequest{}); }

void OnServerDataArrived(Game& game, ConnectionQueues& queues, const std::string& client, const std::string& message) {
    // More waiting than a player ever sends: a flood, which costs its sender the connection.
    if (!queues.Post(client, [&game, client, message] { MessageThreadEntry(game, message, client); }, message.size()))
        game.platform.server.Disconnect(client);
}

void MessageThreadEntry(Game& game, const std::string& message, const std::string& sender) {
    DispatchClientMessage(game, message, sender);
}

}  // namespace lc
