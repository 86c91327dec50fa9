#include "server/server_events.h"

#include <cstdio>
#include <memory>
#include <mutex>

#include "core/game.h"
#include "platform/runtime_error.h"
#include "server/client_left.h"
#include "server/dispatch_client_message.h"
#include "server/player_lookup.h"
#include "server/server_send.h"

namespace lc {

namespace {

// What a connection turned away at accept, or closed to let a newcomer in, is told first; the
// client shows it as it shows any refusal, in a message box.
std::string RefusalAtAccept(TcpServerControl::AcceptRefusal reason) {
    switch (reason) {
        case TcpServerControl::AcceptRefusal::ServerFull:
            return WriteMessage(ErrorNotice{"服务器的连线已满，请稍后再试！"});
        case TcpServerControl::AcceptRefusal::AddressFull:
            return WriteMessage(ErrorNotice{"您所在的网络已有太多连线，请稍后再试！"});
        case TcpServerControl::AcceptRefusal::MadeRoom:
            return WriteMessage(ErrorNotice{"服务器的连线已满，您还没有登录，连线已让给新来的玩家，请重新连接！"});
    }
    return {};
}

bool ConnectWithQueues(Game& game, const std::shared_ptr<ConnectionQueues>& queues) {
    TcpServerControl& server = game.platform.server;
    TcpServerControl::Limits limits = server.GetLimits();
    limits.maxConnections = game.platform.settings.maxConnections;
    limits.maxConnectionsPerAddress = game.platform.settings.maxConnectionsPerAddress;
    server.SetLimits(limits);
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

void CloseUnlessLoggedIn(Game& game, const std::string& client) {
    bool loggedIn = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        const int k = FirstRecordOf(game.world, client);
        loggedIn = k != 0 && !game.world.playerTable[k].nickname.empty();
    }
    if (!loggedIn) game.platform.server.Disconnect(client);
}

void MessageThreadEntry(Game& game, const std::string& message, const std::string& sender) {
    DispatchClientMessage(game, message, sender);
}

}  // namespace lc
