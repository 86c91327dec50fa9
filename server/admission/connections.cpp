#include "server/admission/connections.h"

#include <mutex>

#include "core/game.h"
#include "server/admission/password_checks.h"
#include "server/player_lookup.h"
#include "server/server_send.h"

namespace lc {

TcpServerControl::Limits ConnectionLimits(const Game& game) {
    TcpServerControl::Limits limits = game.platform.server.GetLimits();
    limits.maxConnections = game.platform.settings.maxConnections;
    limits.maxConnectionsPerAddress = game.platform.settings.maxConnectionsPerAddress;
    return limits;
}

std::string RefusalAtAccept(TcpServerControl::AcceptRefusal reason) {
    switch (reason) {
        case TcpServerControl::AcceptRefusal::ServerFull:
            return WriteMessage(ErrorNotice{"服务器的连线已满，请稍后再试！"});
        case TcpServerControl::AcceptRefusal::AddressFull:
            return WriteMessage(ErrorNotice{"您的网络地址已有太多连线，请稍后再试！"});
        case TcpServerControl::AcceptRefusal::MadeRoom:
            return WriteMessage(ErrorNotice{"服务器的连线已满，您还没有登录，连线已让给新来的玩家，请重新连接！"});
    }
    return {};
}

void CloseUnlessLoggedIn(Game& game, const std::string& client) {
    bool loggedIn = false;
    {
        std::lock_guard lock(game.world.worldMutex);
        // A login waiting its turn for a password check is on its way: the check decides.
        const int k = FirstRecordOf(game.world, client);
        loggedIn = (k != 0 && !game.world.playerTable[k].nickname.empty()) || AwaitsPasswordCheck(game.world, client);
    }
    if (!loggedIn) game.platform.server.Disconnect(client);
}

}  // namespace lc
