#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpSocket>

#include "platform/frame_splitter.h"
#include "server/login_server.h"

namespace lc {
namespace {

using testing::LoginServer;
using testing::WireClient;

// A burst from one player reaches his opponent in the order it was sent, while another duel's
// burst is served beside it.
TEST(ServerEvents, MessagesOfOneConnectionAreHandledInArrivalOrder) {
    constexpr int kBurst = 60;
    LoginServer server;
    WireClient& a = server.Connect();
    WireClient& b = server.Connect();
    WireClient& c = server.Connect();
    WireClient& d = server.Connect();
    server.NewPlayer(a, "甲", "DISK-A");
    server.NewPlayer(b, "乙", "DISK-B");
    server.NewPlayer(c, "丙", "DISK-C");
    server.NewPlayer(d, "丁", "DISK-D");
    server.WithWorld([](World& w) {
        for (const auto& [x, y] : {std::pair{1, 3}, {2, 4}}) {
            w.playerTable[x].opponentId = y;
            w.playerTable[y].opponentId = x;
            w.playerTable[x].state = w.playerTable[y].state = 1;
        }
    });
    for (int i = 1; i <= kBurst; ++i) {
        a.Send("kk     1     3dd" + std::to_string(i));
        b.Send("kk     2     4dd" + std::to_string(i));
    }
    ASSERT_TRUE(testing::RunUntil([&] { return c.inbox.size() == kBurst && d.inbox.size() == kBurst; }));
    std::vector<int> expected(kBurst);
    for (int i = 0; i < kBurst; ++i) expected[i] = i + 1;
    for (const auto& [to, from] : {std::pair{&c, "kk     1dd"}, {&d, "kk     2dd"}}) {
        std::vector<int> got;
        for (const std::string& m : to->inbox) {
            EXPECT_EQ(m.substr(0, 10), from);
            got.push_back(std::stoi(m.substr(10)));
        }
        EXPECT_EQ(got, expected);
    }
}

// The leaving of a connection queues behind its messages: what it sent just before closing is
// still handled as coming from an online player. The bytes and the end of the connection reach
// the server together.
TEST(ServerEvents, MessageSentJustBeforeClosingIsStillHandled) {
    LoginServer server;
    WireClient& b = server.Connect();
    server.NewPlayer(b, "乙", "DISK-B");
    QTcpSocket raw;
    raw.connectToHost(QHostAddress::LocalHost, server.host.server->Port());
    ASSERT_TRUE(raw.waitForConnected(5000));
    auto send = [&](const std::string& message) {
        const std::string framed = FrameSplitter::Frame(message);
        raw.write(framed.data(), static_cast<qint64>(framed.size()));
    };
    send(LoginServer::Identification(1, "DISK-A"));
    send(WriteMessage(NicknameRegistration{"甲"}));
    ASSERT_TRUE(testing::RunUntil([&] {
        return server.WithWorld([](World& w) { return w.playerTable.Count() == 2 && w.playerTable[2].generalCount == 1; });
    }));
    server.WithWorld([](World& w) {
        w.playerTable[1].opponentId = 2;
        w.playerTable[2].opponentId = 1;
    });
    send("kk     2     1dd再见");
    raw.disconnectFromHost();
    EXPECT_EQ(b.Next(), "kk     2dd再见");
    ASSERT_TRUE(testing::RunUntil([&] { return server.Record(2).clientAddress.empty(); }));
}

TEST(ServerEvents, TakenPortLeavesTheInstanceAClient) {
    LoginServer first;
    testing::TempFolder folder;
    HeadlessPlatform second(folder.Path());
    second.server->SetPort(first.host.server->Port());
    Game game(second.platform);
    EXPECT_FALSE(ConnectServerControl(game));
    EXPECT_FALSE(second.server->IsListening());
}

}  // namespace
}  // namespace lc
