#include <gtest/gtest.h>

#include <QElapsedTimer>

#include "core/disk_info.h"
#include "server/login_server.h"
#include "server/periodic_jobs.h"
#include "support/raw_peer.h"
#include "support/silent_peer.h"

namespace lc {
namespace {

using testing::LoginServer;
using testing::RawPeer;
using testing::RunUntil;
using testing::SilentPeer;
using testing::WireClient;

void RunFor(int ms) {
    QElapsedTimer clock;
    clock.start();
    RunUntil([&] { return clock.elapsed() >= ms; });
}

// A server whose connection limits a test shortens, with a peer that identifies itself as a
// new player and then never reads.
class HostileConnections : public ::testing::Test {
protected:
    void Limit(const TcpServerControl::Limits& limits) { server.host.server->SetLimits(limits); }

    // The silent peer's player index once the server has given it a record.
    int IdentifySilently(SilentPeer& peer, const std::string& identity) {
        EXPECT_TRUE(peer.Connected());
        EXPECT_TRUE(peer.Send(LoginServer::Identification(1, identity)));
        int index = 0;
        EXPECT_TRUE(RunUntil([&] {
            return server.WithWorld([&](World& w) {
                for (int i = 1; i <= w.playerTable.Count(); ++i)
                    if (w.playerTable[i].identity == KeptIdentity(identity)) index = i;
                return index != 0;
            });
        }));
        return index;
    }
    bool Online(int index) { return !server.Record(index).clientAddress.empty(); }

    LoginServer server;
};

TEST_F(HostileConnections, AClientThatAsksWithoutReadingIsClosedAndGoesOffline) {
    Limit({.maxUnsentBytes = 64 * 1024});
    WireClient& reader = server.Connect();
    const int readerIndex = server.NewPlayer(reader, "读者", "disk-reader");
    SilentPeer flood(server.host.server->Port());
    const int floodIndex = IdentifySilently(flood, "disk-flood");
    server.WithWorld([](World& w) {
        for (int i = 0; i < 20; ++i) w.serverState.newsLog.Append("一条相当长的战报，让每一页的回复都有几百字节之多。");
    });
    // News pages, each a few hundred bytes of reply, asked for and never read.
    for (int i = 0; i < 5000 && !flood.ClosedByServer(); ++i) flood.Send("ffbb0");
    EXPECT_TRUE(RunUntil([&] { return !Online(floodIndex); }));
    EXPECT_TRUE(Online(readerIndex));
    EXPECT_EQ(LoginServer::Sync(reader), "aa出错！");
}

TEST_F(HostileConnections, OnlyConnectionsThatIdentifyOutliveTheIdentifyTime) {
    server.host.server->SetClock(&server.host.clock);
    Limit({.identifyTimeoutMs = 1500});
    WireClient& idle = server.Connect();
    WireClient& player = server.Connect();
    ASSERT_EQ(server.Identify(player, 1, "disk-player"), 1);
    server.host.clock.AdvanceMs(1500);
    EXPECT_TRUE(idle.WaitClosed());
    RunFor(1000);
    EXPECT_FALSE(player.closed);
    EXPECT_TRUE(Online(1));
}

TEST_F(HostileConnections, TheProbeClosesAPlayerWhoTakesNothingAndMarksHimOffline) {
    Limit({.confirmTimeoutMs = 300});
    WireClient& alive = server.Connect();
    const int aliveIndex = server.NewPlayer(alive, "活人", "disk-alive");
    SilentPeer gone(server.host.server->Port());
    const int goneIndex = IdentifySilently(gone, "disk-gone");
    // Earlier replies that fill what the silent peer's window can hold.
    for (int i = 0; i < 8; ++i) server.host.server->Send(server.Record(goneIndex).clientAddress, std::string(16 * 1024, 'n'));
    StartJobThread(server.game, ProbeClients);
    EXPECT_TRUE(RunUntil([&] { return !Online(goneIndex); }));
    EXPECT_EQ(alive.Next(), "test");
    RunFor(600);
    EXPECT_TRUE(Online(aliveIndex));
    EXPECT_FALSE(alive.closed);
}

// A full table lets a newcomer in by closing a connection that has not logged in, which is told
// why; a player is never closed for it. When every connection is a player's, the newcomer is
// told that the server is full, then closed.
TEST_F(HostileConnections, AFullTableMakesRoomButNeverClosesAPlayer) {
    Limit({.maxConnections = 4});
    std::vector<WireClient*> players;
    for (int i = 1; i <= 3; ++i) {
        players.push_back(&server.Connect());
        ASSERT_EQ(server.NewPlayer(*players.back(), "玩家" + std::to_string(i), "disk" + std::to_string(i)), i);
    }
    WireClient& waiting = server.Connect();
    const int placeholder = server.Identify(waiting, 2, "disk-waiting");
    RawPeer newcomer(server.host.server->Port(), "127.0.0.2");
    EXPECT_EQ(newcomer.Next(), "bb");
    EXPECT_EQ(waiting.Next(), "aa服务器的连线已满，您还没有登录，连线已让给新来的玩家，请重新连接！");
    EXPECT_TRUE(waiting.WaitClosed());
    EXPECT_TRUE(RunUntil([&] { return !Online(placeholder); }));
    newcomer.Send(LoginServer::Identification(1, "disk-newcomer"));
    EXPECT_EQ(MessageKey(newcomer.Next()), "iidd");
    newcomer.Send(WriteMessage(NicknameRegistration{"新人"}));
    EXPECT_EQ(MessageKey(newcomer.Next()), "iigg");

    RawPeer turnedAway(server.host.server->Port(), "127.0.0.3");
    EXPECT_EQ(turnedAway.Next(), "aa服务器的连线已满，请稍后再试！");
    EXPECT_TRUE(RunUntil([&] { return turnedAway.Ended(); }));
    for (WireClient* player : players) EXPECT_EQ(LoginServer::Sync(*player), "aa出错！");
    EXPECT_EQ(newcomer.Sync(), "aa出错！");
}

}  // namespace
}  // namespace lc
