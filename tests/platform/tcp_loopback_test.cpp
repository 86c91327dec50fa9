#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTcpSocket>
#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <thread>
#include <vector>

#include "platform/clock.h"
#include "platform/frame_splitter.h"
#include "platform/tcp_client.h"
#include "platform/tcp_server.h"
#include "support/raw_peer.h"
#include "support/silent_peer.h"

namespace lc {
namespace {

using testing::RawPeer;
using testing::SilentPeer;

// Runs the event loop until done() holds. The deadline only keeps a broken build from hanging;
// every check is on what arrived, not on how fast.
bool RunUntil(const std::function<bool()>& done) {
    QElapsedTimer clock;
    clock.start();
    while (!done()) {
        if (clock.elapsed() > 20000) return false;
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    }
    return true;
}

// A server control on a free loopback port that records its events.
class TcpLoopback : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "tcp_loopback_test";
            static char* argv[] = {name, nullptr};
            new QCoreApplication(argc, argv);
        }
    }

    void SetUp() override {
        server = MakeQtTcpServer();
        server->SetAddress("127.0.0.1");
        server->SetPort(0);
        server->SetEvents({
            .clientEntered = [this](const std::string& c) { entered.push_back(c); },
            .dataArrived = [this](const std::string& c, const std::string& m) { received[c].push_back(m); },
            .clientLeft = [this](const std::string& c) { left.push_back(c); },
            .loginDue = [this](const std::string& c) { due.push_back(c); },
            .refusal = [](TcpServerControl::AcceptRefusal why) { return "refused " + std::to_string(static_cast<int>(why)); },
        });
        ASSERT_TRUE(server->Listen()) << server->ListenError();
        ASSERT_NE(server->Port(), 0);
    }

    struct Client {
        std::unique_ptr<TcpClientControl> control = MakeQtTcpClient();
        std::vector<std::string> received;
        bool connected = false;
        bool disconnected = false;
        std::string failure;
    };

    // answerTimeoutMs: how long the client waits for the server's first word (0: for ever).
    std::unique_ptr<Client> Connect(int answerTimeoutMs = 0) {
        auto client = std::make_unique<Client>();
        Client* c = client.get();
        c->control->SetEvents({
            .connected = [c] { c->connected = true; },
            .connectFailed = [c](const std::string& why) { c->failure = why.empty() ? "failed" : why; },
            .dataArrived = [c](const std::string& m) { c->received.push_back(m); },
            .disconnected = [c] { c->disconnected = true; },
        });
        const size_t before = entered.size();
        c->control->SetAnswerTimeout(answerTimeoutMs);
        c->control->Connect("127.0.0.1", server->Port());
        EXPECT_TRUE(RunUntil([&] { return (c->connected || !c->failure.empty()) && entered.size() > before; }));
        EXPECT_TRUE(c->connected) << c->failure;
        return client;
    }

    bool HasLeft(const std::string& name) const { return std::find(left.begin(), left.end(), name) != left.end(); }

    // Runs the loop for ms, whatever happens.
    static void RunFor(int ms) {
        QElapsedTimer clock;
        clock.start();
        RunUntil([&] { return clock.elapsed() >= ms; });
    }

    std::unique_ptr<TcpServerControl> server;
    std::vector<std::string> entered;
    std::vector<std::string> left;
    std::vector<std::string> due;
    std::map<std::string, std::vector<std::string>> received;
};

TEST_F(TcpLoopback, ThreeClientsExchangeMessagesBothWays) {
    std::vector<std::unique_ptr<Client>> clients;
    for (int i = 0; i < 3; ++i) clients.push_back(Connect());
    ASSERT_EQ(entered.size(), 3u);
    for (const std::string& name : entered) EXPECT_EQ(name.rfind("127.0.0.1:", 0), 0u) << name;

    // Greet each by name; each answers with two messages sent back to back.
    for (const std::string& name : entered) EXPECT_TRUE(server->Send(name, "bb"));
    ASSERT_TRUE(RunUntil([&] {
        for (auto& c : clients)
            if (c->received.size() < 1) return false;
        return true;
    }));
    for (size_t i = 0; i < clients.size(); ++i) {
        EXPECT_EQ(clients[i]->received, std::vector<std::string>{"bb"});
        EXPECT_TRUE(clients[i]->control->Send("bb01" + std::to_string(i)));
        EXPECT_TRUE(clients[i]->control->Send("gg张飞\t\r\n" + std::to_string(i)));
    }
    ASSERT_TRUE(RunUntil([&] {
        size_t total = 0;
        for (auto& [name, messages] : received) total += messages.size();
        return total == 6;
    }));
    // Every message arrives whole, alone and with its own sender: the name the server greeted.
    std::set<std::string> senders;
    for (const auto& [name, messages] : received) {
        ASSERT_EQ(messages.size(), 2u) << name;
        const std::string i = messages[0].substr(4);
        EXPECT_EQ(messages[0], "bb01" + i);
        EXPECT_EQ(messages[1], "gg张飞\t\r\n" + i);
        senders.insert(name);
    }
    EXPECT_EQ(senders, std::set<std::string>(entered.begin(), entered.end()));

    // The largest message that may travel arrives as one.
    const std::string big(FrameSplitter::kMaxMessage, 'x');
    EXPECT_TRUE(server->Send(entered[1], big));
    ASSERT_TRUE(RunUntil([&] { return clients[1]->received.size() == 2; }));
    EXPECT_EQ(clients[1]->received[1], big);
    EXPECT_TRUE(left.empty());
}

TEST_F(TcpLoopback, SendsFromWorkerThreadsArriveInOrder) {
    auto a = Connect();
    auto b = Connect();
    const std::string toA = entered[0];
    constexpr int kCount = 200;
    std::thread serverWorker([&] {
        for (int i = 0; i < kCount; ++i) server->Send(toA, "cc" + std::to_string(i));
    });
    std::thread clientWorker([&] {
        for (int i = 0; i < kCount; ++i) b->control->Send("xx" + std::to_string(i));
    });
    serverWorker.join();
    clientWorker.join();
    ASSERT_TRUE(RunUntil([&] { return a->received.size() == kCount && received[entered[1]].size() == kCount; }));
    for (int i = 0; i < kCount; ++i) {
        EXPECT_EQ(a->received[i], "cc" + std::to_string(i));
        EXPECT_EQ(received[entered[1]][i], "xx" + std::to_string(i));
    }
}

TEST_F(TcpLoopback, AClientThatVanishesMidMessageLeavesWithoutAMessage) {
    auto stays = Connect();
    QTcpSocket raw;
    raw.connectToHost("127.0.0.1", server->Port());
    ASSERT_TRUE(RunUntil([&] { return entered.size() == 2; }));
    const std::string rawName = entered[1];
    raw.write(QByteArray("ffhh\0ffdd     73", 16));
    ASSERT_TRUE(RunUntil([&] { return received[rawName].size() == 1; }));
    raw.abort();
    ASSERT_TRUE(RunUntil([&] { return left.size() == 1; }));
    EXPECT_EQ(left[0], rawName);
    EXPECT_EQ(received[rawName], std::vector<std::string>{"ffhh"});

    // A send to the departed client is dropped; the others go on.
    EXPECT_TRUE(server->Send(rawName, "bb"));
    EXPECT_TRUE(server->Send(entered[0], "bb"));
    ASSERT_TRUE(RunUntil([&] { return stays->received.size() == 1; }));
    EXPECT_FALSE(stays->disconnected);
}

TEST_F(TcpLoopback, AMessageOverTheLimitClosesThatConnectionOnly) {
    auto stays = Connect();
    QTcpSocket raw;
    bool rawClosed = false;
    QObject::connect(&raw, &QTcpSocket::disconnected, [&] { rawClosed = true; });
    raw.connectToHost("127.0.0.1", server->Port());
    ASSERT_TRUE(RunUntil([&] { return entered.size() == 2 && raw.state() == QAbstractSocket::ConnectedState; }));
    raw.write(QByteArray(FrameSplitter::kMaxMessage + 1, 'a'));
    ASSERT_TRUE(RunUntil([&] { return left.size() == 1 && rawClosed; }));
    EXPECT_EQ(left[0], entered[1]);
    EXPECT_TRUE(received[entered[1]].empty());
    EXPECT_TRUE(stays->control->Send("ffhh"));
    ASSERT_TRUE(RunUntil([&] { return received[entered[0]].size() == 1; }));
}

TEST_F(TcpLoopback, ServerCloseSendsWhatIsQueuedThenBothSidesSeeTheEnd) {
    auto client = Connect();
    EXPECT_TRUE(server->Send(entered[0], "aa服务器已满"));
    server->Disconnect(entered[0]);
    ASSERT_TRUE(RunUntil([&] { return client->disconnected && left.size() == 1; }));
    EXPECT_EQ(client->received, std::vector<std::string>{"aa服务器已满"});
    EXPECT_FALSE(client->control->IsConnected());
    EXPECT_FALSE(client->control->Send("bb"));
}

TEST_F(TcpLoopback, ClientLeavingIsReportedAndUnframeableSendsFail) {
    auto client = Connect();
    EXPECT_FALSE(client->control->Send(std::string("a\0b", 3)));
    EXPECT_FALSE(server->Send(entered[0], std::string(FrameSplitter::kMaxMessage + 1, 'a')));
    client->control->Close();
    ASSERT_TRUE(RunUntil([&] { return left.size() == 1; }));
    EXPECT_EQ(left[0], entered[0]);
    EXPECT_FALSE(client->disconnected);  // Close is the client's own doing
}

TEST_F(TcpLoopback, ATakenPortIsReportedSoTheInstancePlaysAsAClient) {
    auto second = MakeQtTcpServer();
    second->SetAddress("127.0.0.1");
    second->SetPort(server->Port());
    EXPECT_FALSE(second->Listen());
    EXPECT_FALSE(second->ListenError().empty());
    EXPECT_FALSE(second->IsListening());
}

TEST_F(TcpLoopback, APeerThatNeverReadsIsClosedOnceItsUnsentRepliesPassTheCap) {
    // Each batch, sent before the loop writes any of it, stays within the cap.
    server->SetLimits({.maxUnsentBytes = 512 * 1024});
    auto reader = Connect();
    SilentPeer silent(server->Port());
    ASSERT_TRUE(silent.Connected());
    ASSERT_TRUE(RunUntil([&] { return entered.size() == 2; }));
    const std::string readerName = entered[0], silentName = entered[1];
    // Four MiB to each, in 32 KiB replies: the reader takes them as they come, the silent peer
    // takes nothing, and only it is closed.
    const std::string reply(32 * 1024, 'r');
    for (int batch = 0; batch < 16 && !HasLeft(silentName); ++batch) {
        for (int i = 0; i < 8; ++i) {
            server->Send(readerName, reply);
            server->Send(silentName, reply);
        }
        const size_t want = size_t(batch + 1) * 8;
        ASSERT_TRUE(RunUntil([&] { return reader->received.size() == want; }));
    }
    ASSERT_TRUE(RunUntil([&] { return HasLeft(silentName); }));
    EXPECT_TRUE(RunUntil([&] { return silent.ClosedByServer(); }));
    EXPECT_FALSE(HasLeft(readerName));
    EXPECT_FALSE(reader->disconnected);
    EXPECT_EQ(server->ConnectionCount(), 1);
}

// A full table lets a newcomer in by closing a connection that has not logged in, told why first.
// Only when every connection belongs to a player who has logged in is the newcomer turned away,
// told why and never simply reset.
TEST_F(TcpLoopback, AFullTableMakesRoomForANewcomer) {
    server->SetLimits({.maxConnections = 3});
    auto player = Connect();  // 127.0.0.1
    server->MarkLoggedIn(entered[0]);
    RawPeer older(server->Port(), "127.1.1.2");
    ASSERT_TRUE(RunUntil([&] { return entered.size() == 2; }));
    RawPeer newer(server->Port(), "127.1.1.3");
    ASSERT_TRUE(RunUntil([&] { return entered.size() == 3; }));
    RawPeer newcomer(server->Port(), "127.2.1.1");
    ASSERT_TRUE(RunUntil([&] { return entered.size() == 4; }));
    EXPECT_EQ(newer.Next(), "refused 2");
    EXPECT_TRUE(RunUntil([&] { return newer.Ended(); }));
    EXPECT_EQ(left, std::vector<std::string>{entered[2]});
    EXPECT_FALSE(older.Ended());
    EXPECT_EQ(server->ConnectionCount(), 3);

    for (const size_t k : {1, 3}) server->MarkLoggedIn(entered[k]);
    RunFor(100);
    RawPeer turnedAway(server->Port(), "127.0.0.4");
    ASSERT_TRUE(turnedAway.Connected());  // the system completes the handshake ...
    EXPECT_EQ(turnedAway.Next(), "refused 0");  // ... the server says why and closes
    EXPECT_TRUE(RunUntil([&] { return turnedAway.Ended(); }));
    EXPECT_EQ(entered.size(), 4u);  // never entered, so never leaves
    EXPECT_EQ(left.size(), 1u);
    EXPECT_EQ(server->ConnectionCount(), 3);
    EXPECT_FALSE(player->disconnected);
}

// Whom a full table closes for a newcomer. The connections of a case come in its order; the
// network (an IPv4 /24) that holds the most that have not logged in, the newcomer counted in his
// own, gives one up: one that has not said who it is before one at the login boxes, and the
// youngest first. So strangers churning from a few networks close only their own, and never the
// player who has waited longest.
struct Displacement {
    const char* name;
    struct Held {
        const char* from;
        enum { Silent, Identified, LoggedIn } state;
    };
    std::vector<Held> held;
    const char* newcomer;
    int closed;  // which of held
};

using D = Displacement::Held;
const Displacement kDisplacements[] = {
    {"TheNetworkThatHoldsMostGivesUpItsYoungest",
     {{"127.1.1.2", D::Identified}, {"127.1.1.3", D::Identified}, {"127.2.1.2", D::Identified}}, "127.3.1.1", 1},
    {"ASilentConnectionGoesBeforeOneAtTheBoxes",
     {{"127.1.1.2", D::Silent}, {"127.1.1.3", D::Identified}, {"127.2.1.2", D::Silent}}, "127.3.1.1", 0},
    {"TheNewcomerCountsInHisOwnNetwork",
     {{"127.1.1.2", D::Identified}, {"127.2.1.2", D::Identified}}, "127.1.1.9", 0},
    {"ATieGoesToTheYoungest",
     {{"127.1.1.2", D::Identified}, {"127.2.1.2", D::Identified}, {"127.3.1.2", D::Identified}}, "127.4.1.1", 2},
    {"APlayerIsNeverClosed",
     {{"127.1.1.2", D::LoggedIn}, {"127.1.1.3", D::LoggedIn}, {"127.2.1.2", D::Identified}}, "127.1.1.4", 2},
};

void PrintTo(const Displacement& d, std::ostream* out) { *out << d.name; }

class Displacements : public TcpLoopback, public ::testing::WithParamInterface<Displacement> {};

TEST_P(Displacements, ClosesTheOneItShould) {
    const Displacement& d = GetParam();
    server->SetLimits({.maxConnections = static_cast<int>(d.held.size())});
    std::vector<std::unique_ptr<RawPeer>> held;
    for (const D& h : d.held) {
        held.push_back(std::make_unique<RawPeer>(server->Port(), h.from));
        ASSERT_TRUE(RunUntil([&] { return entered.size() == held.size(); }));
        if (h.state == D::Identified) server->MarkIdentified(entered.back());
        if (h.state == D::LoggedIn) server->MarkLoggedIn(entered.back());
        RunFor(20);
    }
    RawPeer newcomer(server->Port(), d.newcomer);
    ASSERT_TRUE(RunUntil([&] { return entered.size() == held.size() + 1; }));
    EXPECT_EQ(left, std::vector<std::string>{entered[d.closed]});
    EXPECT_TRUE(RunUntil([&] { return held[d.closed]->Ended(); }));
    for (size_t k = 0; k < held.size(); ++k)
        if (static_cast<int>(k) != d.closed) { EXPECT_FALSE(held[k]->Ended()) << k; }
    EXPECT_FALSE(newcomer.Ended());
}

INSTANTIATE_TEST_SUITE_P(Cases, Displacements, ::testing::ValuesIn(kDisplacements),
                         [](const ::testing::TestParamInfo<Displacement>& info) { return std::string(info.param.name); });

// An address at its limit makes room from its own connections that have not logged in; others
// come in as ever.
TEST_F(TcpLoopback, AnAddressAtItsLimitMakesRoomFromItsOwn) {
    server->SetLimits({.maxConnectionsPerAddress = 2});
    RawPeer playing(server->Port(), "127.0.0.2");
    ASSERT_TRUE(RunUntil([&] { return entered.size() == 1; }));
    server->MarkLoggedIn(entered[0]);
    RawPeer idle(server->Port(), "127.0.0.2");
    ASSERT_TRUE(RunUntil([&] { return entered.size() == 2; }));
    RawPeer third(server->Port(), "127.0.0.2");
    ASSERT_TRUE(RunUntil([&] { return entered.size() == 3; }));
    EXPECT_EQ(idle.Next(), "refused 2");
    EXPECT_TRUE(RunUntil([&] { return idle.Ended(); }));
    EXPECT_FALSE(playing.Ended());
    server->MarkLoggedIn(entered[2]);
    RunFor(100);
    RawPeer fourth(server->Port(), "127.0.0.2");
    EXPECT_EQ(fourth.Next(), "refused 1");
    EXPECT_TRUE(RunUntil([&] { return fourth.Ended(); }));
    // Another machine, and this one (127.0.0.1), still come in.
    RawPeer other(server->Port(), "127.0.0.3");
    auto local = Connect();
    EXPECT_EQ(server->ConnectionCount(), 4);
    EXPECT_EQ(entered.size(), 5u);
}

// What waits to go out to a connection is counted as each message is sent, from any thread:
// a peer that reads nothing is closed once its share passes the cap, and never holds more.
TEST_F(TcpLoopback, WhatWaitsForAConnectionIsCountedWhenItIsSent) {
    constexpr size_t kCap = 256 * 1024;
    server->SetLimits({.maxUnsentBytes = kCap});
    RawPeer silent(server->Port(), "127.0.0.1", 4096);
    ASSERT_TRUE(RunUntil([&] { return entered.size() == 1; }));
    const std::string name = entered[0];
    const std::string reply(8 * 1024, 'r');
    std::vector<std::thread> senders;
    for (int t = 0; t < 4; ++t)
        senders.emplace_back([&] {
            for (int i = 0; i < 2000; ++i) server->Send(name, reply);
        });
    for (std::thread& t : senders) t.join();  // no event has run: all of it is counted, none written
    EXPECT_LE(server->QueuedBytes(), kCap);
    EXPECT_TRUE(RunUntil([&] { return HasLeft(name); }));
    EXPECT_EQ(server->QueuedBytes(), 0u);
    EXPECT_EQ(server->ConnectionCount(), 0);
}

// The deadlines run on the clock the control is given.
TEST_F(TcpLoopback, TimeOutsRunOnTheGivenClock) {
    FixedClock clock;
    server->SetClock(&clock);
    auto silent = Connect();
    auto known = Connect();
    server->MarkIdentified(entered[1]);
    RunFor(300);
    EXPECT_TRUE(left.empty());
    clock.AdvanceMs(TcpServerControl::Limits{}.identifyTimeoutMs);
    ASSERT_TRUE(RunUntil([&] { return left.size() == 1; }));
    EXPECT_EQ(left[0], entered[0]);
    clock.AdvanceMs(TcpServerControl::Limits{}.loginTimeoutMs);
    ASSERT_TRUE(RunUntil([&] { return due.size() == 1; }));
    EXPECT_EQ(due[0], entered[1]);
}

TEST_F(TcpLoopback, LoginTimeIsRaisedOnceForEachConnectionStillOpen) {
    FixedClock clock;
    server->SetClock(&clock);
    server->SetLimits({.loginTimeoutMs = 300});
    auto stays = Connect();
    auto goes = Connect();
    goes->control->Close();
    ASSERT_TRUE(RunUntil([&] { return left.size() == 1; }));
    clock.AdvanceMs(300);
    ASSERT_TRUE(RunUntil([&] { return !due.empty(); }));
    clock.AdvanceMs(300);
    RunFor(300);
    EXPECT_EQ(due, std::vector<std::string>{entered[0]});
    EXPECT_FALSE(stays->disconnected);  // the control only tells; closing is the server's choice
}

TEST_F(TcpLoopback, DroppableSendsGiveWayToAPeerThatDoesNotRead) {
    server->SetLimits({.maxUnsentBytes = 256 * 1024, .droppableBacklogBytes = 32 * 1024});
    auto reader = Connect();
    SilentPeer silent(server->Port());
    ASSERT_TRUE(RunUntil([&] { return entered.size() == 2; }));
    const std::string readerName = entered[0], silentName = entered[1];
    // Four MiB from others to the silent peer: what he cannot take is dropped, and he stays.
    const std::string relayed(32 * 1024, 'r');
    for (int i = 0; i < 128; ++i) EXPECT_TRUE(server->SendDroppable(silentName, relayed));
    EXPECT_TRUE(server->SendDroppable(readerName, "xx甲说：你好"));
    ASSERT_TRUE(RunUntil([&] { return reader->received.size() == 1; }));
    EXPECT_EQ(reader->received[0], "xx甲说：你好");
    EXPECT_FALSE(HasLeft(silentName));
    EXPECT_EQ(server->ConnectionCount(), 2);
    // Replies he asked for and does not read still cost him the connection.
    for (int i = 0; i < 16 && !HasLeft(silentName); ++i) server->Send(silentName, relayed);
    EXPECT_TRUE(RunUntil([&] { return HasLeft(silentName); }));
    EXPECT_FALSE(HasLeft(readerName));
}

TEST_F(TcpLoopback, AServerCloseTakesNothingMoreAndEndsEvenIfThePeerReadsNothing) {
    FixedClock clock;
    server->SetClock(&clock);
    server->SetLimits({.maxUnsentBytes = size_t{64} << 20, .closeTimeoutMs = 1500});
    RawPeer silent(server->Port(), "127.0.0.1", 1024);
    ASSERT_TRUE(RunUntil([&] { return entered.size() == 1; }));
    const std::string name = entered[0];
    // More replies than the system takes for a peer that reads nothing: the close cannot finish
    // writing them.
    for (int i = 0; i < 256; ++i) server->Send(name, std::string(64 * 1024, 'n'));
    server->Disconnect(name);
    RunFor(300);
    EXPECT_TRUE(left.empty());
    EXPECT_TRUE(silent.Send("ffhh"));
    RunFor(300);
    clock.AdvanceMs(1500);
    EXPECT_TRUE(RunUntil([&] { return HasLeft(name); }));
    EXPECT_TRUE(received[name].empty());
    EXPECT_EQ(server->ConnectionCount(), 0);
}

TEST_F(TcpLoopback, AConnectionThatDoesNotIdentifyInTimeIsClosed) {
    // The control's own clock: the known connection is marked a few turns of the loop after it
    // came, well within the time-out.
    server->SetLimits({.identifyTimeoutMs = testing::kStepTimeOutMs});
    auto known = Connect();
    server->MarkIdentified(entered[0]);
    auto stranger = Connect();
    ASSERT_TRUE(RunUntil([&] { return stranger->disconnected && left.size() == 1; }));
    EXPECT_EQ(left[0], entered[1]);
    // The known connection's time-out, which came before the stranger's, has passed too.
    RunFor(300);
    EXPECT_FALSE(known->disconnected);
    EXPECT_EQ(left.size(), 1u);
}

TEST_F(TcpLoopback, AConfirmedSendClosesAPeerThatDoesNotTakeIt) {
    server->SetLimits({.confirmTimeoutMs = 300});
    auto alive = Connect();
    SilentPeer silent(server->Port());
    ASSERT_TRUE(silent.Connected());
    ASSERT_TRUE(RunUntil([&] { return entered.size() == 2; }));
    const std::string aliveName = entered[0], silentName = entered[1];
    // Enough to fill the silent peer's window, well under the unsent cap.
    for (int i = 0; i < 8; ++i) server->Send(silentName, std::string(16 * 1024, 'x'));
    EXPECT_TRUE(server->SendConfirmed(aliveName, "test"));
    EXPECT_TRUE(server->SendConfirmed(silentName, "test"));
    ASSERT_TRUE(RunUntil([&] { return HasLeft(silentName); }));
    RunFor(600);
    EXPECT_EQ(alive->received, std::vector<std::string>{"test"});
    EXPECT_FALSE(HasLeft(aliveName));
    EXPECT_FALSE(alive->disconnected);
}

// A server speaks first: a client that waits for its word gives up on one that takes the
// connection and says nothing, or says only what the client does not take for its greeting, and
// keeps the connection of one whose greeting it takes.
TEST_F(TcpLoopback, AServerThatNeverSpeaksFailsTheConnectionOnceItsAnswerIsDue) {
    const int answerMs = testing::kStepTimeOutMs;
    for (const char* says : {"", "uumessage"}) {
        SCOPED_TRACE(says);
        std::unique_ptr<Client> silent = Connect(answerMs);
        const std::string silentName = entered.back();
        if (*says) server->Send(silentName, says);
        ASSERT_TRUE(RunUntil([&] { return !silent->failure.empty(); }));
        EXPECT_EQ(silent->failure, "no answer");
        EXPECT_FALSE(silent->control->IsConnected());
        EXPECT_FALSE(silent->disconnected);
        EXPECT_TRUE(RunUntil([&] { return HasLeft(silentName); }));
    }

    std::unique_ptr<Client> greeted = Connect(answerMs);
    server->Send(entered.back(), "bb");
    ASSERT_TRUE(RunUntil([&] { return greeted->received.size() == 1; }));
    greeted->control->ReplyArrived();
    RunFor(answerMs);  // past the time the answer was due
    EXPECT_EQ(greeted->received, std::vector<std::string>{"bb"});
    EXPECT_TRUE(greeted->failure.empty()) << greeted->failure;
    EXPECT_TRUE(greeted->control->IsConnected());
}

// A request that the server must answer: the answer the client takes in time ends the wait;
// other messages neither end it nor put off its end, and a server that says nothing more fails
// the connection with "no reply" once the answer is due.
TEST_F(TcpLoopback, AnAwaitedReplyThatDoesNotComeFailsTheConnection) {
    std::unique_ptr<Client> c = Connect();
    const int replyMs = testing::kStepTimeOutMs;
    c->control->SetReplyTimeout(replyMs);
    const std::string name = entered.back();
    ASSERT_TRUE(c->control->Send("bb01"));
    c->control->AwaitReply();
    server->Send(name, "iidd     7");
    ASSERT_TRUE(RunUntil([&] { return c->received.size() == 1; }));
    c->control->ReplyArrived();
    RunFor(replyMs);  // past the time the reply was due
    EXPECT_TRUE(c->failure.empty()) << c->failure;
    EXPECT_TRUE(c->control->IsConnected());

    ASSERT_TRUE(c->control->Send("gg张三"));
    c->control->AwaitReply();
    // Messages that are no answer, each sent as soon as the one before has come: as many as the
    // machine brings in while the answer is due, however slowly it runs.
    size_t strays = 0;
    ASSERT_TRUE(RunUntil([&] {
        if (c->received.size() == 1 + strays) {
            server->Send(name, "uumessage");
            ++strays;
        }
        return !c->failure.empty();
    }));
    EXPECT_GE(c->received.size(), 4u);  // several came while it waited
    EXPECT_EQ(c->failure, "no reply");
    EXPECT_FALSE(c->control->IsConnected());
    EXPECT_FALSE(c->disconnected);
    EXPECT_TRUE(RunUntil([&] { return HasLeft(name); }));
    EXPECT_EQ(received[name], (std::vector<std::string>{"bb01", "gg张三"}));
}

TEST_F(TcpLoopback, ConnectingToNoServerFails) {
    const uint16_t port = server->Port();
    server.reset();  // the port is free again and nobody listens
    Client c;
    c.control->SetEvents({.connectFailed = [&](const std::string& why) { c.failure = why.empty() ? "failed" : why; }});
    c.control->Connect("127.0.0.1", port);
    ASSERT_TRUE(RunUntil([&] { return !c.failure.empty(); }));
    EXPECT_FALSE(c.control->IsConnected());
}

}  // namespace
}  // namespace lc
