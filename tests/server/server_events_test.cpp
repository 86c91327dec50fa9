#include <gtest/gtest.h>

#include <QHostAddress>
#include <QTcpSocket>

#include "platform/frame_splitter.h"
#include "server/login_server.h"

namespace lc {
namespace {

using testing::LoginServer;
using testing::WireClient;

// A burst from one player reaches its peer in the order it was sent, while another player's
// burst is served beside it.
TEST(ServerEvents, MessagesOfOneConnectionAreHandledInArrivalOrder) {
    constexpr int kBurst = 60;
    LoginServer server;
    WireClient& a = server.Connect();
    WireClient& b = server.Connect();
    WireClient& c = server.Connect();
    server.NewPlayer(a, "甲", "DISK-A");
    server.NewPlayer(b, "乙", "DISK-B");
    server.NewPlayer(c, "丙", "DISK-C");
    for (int i = 1; i <= kBurst; ++i) {
        a.Send("kk     1     3bb" + std::to_string(i));
        b.Send("kk     2     3bb" + std::to_string(i));
    }
    std::vector<int> fromA, fromB;
    ASSERT_TRUE(testing::RunUntil([&] { return c.inbox.size() == 2 * kBurst; }));
    for (const std::string& m : c.inbox) (m.substr(0, 8) == "kk     1" ? fromA : fromB).push_back(std::stoi(m.substr(10)));
    std::vector<int> expected(kBurst);
    for (int i = 0; i < kBurst; ++i) expected[i] = i + 1;
    EXPECT_EQ(fromA, expected);
    EXPECT_EQ(fromB, expected);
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
    send("kk     2     1bb再见");
    raw.disconnectFromHost();
    EXPECT_EQ(b.Next(), "kk     2bb再见");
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
