#include <gtest/gtest.h>

#include "server/login_server.h"
#include "server/server_snapshot.h"

namespace lc {
namespace {

using testing::LoginServer;
using testing::RunUntil;
using testing::WireClient;

const std::string kNoLordRefusal = "aa由于该战场暂时没有可以选用的主公人物，因此服务器拒绝您的连接申请。";

// The player table may hold only as many records as a snapshot brings back (lowered here), so
// no flood of contacts can make the server save a world it could not restore.
class RecordLimit : public ::testing::Test {
protected:
    RecordLimit() {
        server.WithWorld([](World& w) { w.maxPlayerRecords = 4; });
    }
    int Count() { return server.WithWorld([](World& w) { return w.playerTable.Count(); }); }
    bool Offline(int index) { return server.Record(index).clientAddress.empty(); }

    LoginServer server;
};

TEST_F(RecordLimit, ContactsThatComeToNothingGiveTheirRecordsBack) {
    WireClient& player = server.Connect();
    ASSERT_EQ(server.NewPlayer(player, "老将", "disk-player"), 1);
    // Continue contacts and unregistered new games that leave again, one after another.
    for (int i = 0; i < 40; ++i) {
        WireClient& passing = server.Connect();
        ASSERT_EQ(server.Identify(passing, i % 2 == 0 ? 2 : 1, "disk" + std::to_string(i)), 2) << i;
        passing.control->Close();
        ASSERT_TRUE(RunUntil([&] { return Offline(2); })) << i;
    }
    EXPECT_EQ(Count(), 2);
    EXPECT_EQ(server.Record(1).nickname, "老将");
    EXPECT_FALSE(Offline(1));
}

TEST_F(RecordLimit, AtTheLimitAContactIsRefusedAndTheWorldStillRestores) {
    WireClient& player = server.Connect();
    ASSERT_EQ(server.NewPlayer(player, "老将", "disk-player"), 1);
    for (int i = 2; i <= 4; ++i) ASSERT_EQ(server.Identify(server.Connect(), 2, ""), i);
    WireClient& late = server.Connect();
    late.Send(LoginServer::Identification(2, ""));
    EXPECT_EQ(late.Next(), kNoLordRefusal);
    EXPECT_TRUE(late.WaitClosed());
    EXPECT_EQ(Count(), 4);

    server.host.platform.settings.snapshotPassword = "Q7w2Er9T";
    ASSERT_TRUE(SaveServerState(server.game));
    LoginServer next;
    next.host.platform.settings.snapshotPassword = "Q7w2Er9T";
    next.WithWorld([](World& w) { w.maxPlayerRecords = 4; });
    std::filesystem::copy_file(server.folder.Path() / "serverlog.ini", next.folder.Path() / "serverlog.ini");
    EXPECT_EQ(RestoreServerState(next.game).status, RestoreStatus::Restored);
    EXPECT_EQ(next.Record(1).nickname, "老将");
}

}  // namespace
}  // namespace lc
