#include <gtest/gtest.h>

#include "core/disk_info.h"
#include "server/dispatch_client_message.h"
#include "server/login_server.h"

namespace lc {
namespace {

using testing::LoginServer;
using testing::WireClient;

const std::string kIdentityRefusal =
    "aa您已连线此服务器，不能再连了！\r\n如果您是以前连接过此服务器，您可以点击‘继续游戏’重连服务器。";
const std::string kNoLordRefusal = "aa由于该战场暂时没有可以选用的主公人物，因此服务器拒绝您的连接申请。";

struct RefusalCase {
    const char* name;
    std::string title;
    std::string version;
    int kind;
    std::string expected;  // "" when the contact gets an index
};

// The texts name the server's own title and version, and the title is checked first.
const RefusalCase kRefusalCases[] = {
    {"OtherGame", "别的游戏", "(V9.99", 1, "aa您的游戏种类与服务器不匹配，请到声弈网下载列城烽烟(V1.82！"},
    {"OtherGameSameVersion", "别的游戏", "(V1.82", 2, "aa您的游戏种类与服务器不匹配，请到声弈网下载列城烽烟(V1.82！"},
    {"OtherVersion", "列城烽烟", "(V1.81", 1, "aa您的游戏版本与服务器不匹配，请下载并安装使用列城烽烟(V1.82！"},
    {"KnownMachineNewGame", "列城烽烟", "(V1.82", 1, kIdentityRefusal},
    {"KnownMachineContinues", "列城烽烟", "(V1.82", 2, ""},
};

TEST(FirstContact, RefusalsCloseTheConnectionAndCreateNoRecord) {
    LoginServer server;
    WireClient& first = server.Connect();
    ASSERT_EQ(server.Identify(first, 1, "DISK-A"), 1);
    for (const RefusalCase& c : kRefusalCases) {
        SCOPED_TRACE(c.name);
        WireClient& client = server.Connect();
        const int before = server.WithWorld([](World& w) { return w.playerTable.Count(); });
        client.Send(LoginServer::Identification(c.kind, "DISK-A", c.title, c.version));
        const std::string answer = client.Next();
        const int after = server.WithWorld([](World& w) { return w.playerTable.Count(); });
        if (c.expected.empty()) {
            EXPECT_EQ(answer, "iidd" + std::to_string(before + 1));
            EXPECT_EQ(after, before + 1);
        } else {
            EXPECT_EQ(answer, c.expected);
            EXPECT_TRUE(client.WaitClosed());
            EXPECT_EQ(after, before);
        }
    }
}

TEST(FirstContact, NewRecordHoldsTheConnection) {
    LoginServer server;
    WireClient& client = server.Connect();
    server.WithWorld([](World& w) { w.gameClock = 777; });
    ASSERT_EQ(server.Identify(client, 1, "WDC-123SERIAL"), 1);
    const PlayerRecord record = server.Record(1);
    EXPECT_EQ(record.identity, KeptIdentity("WDC-123SERIAL"));  // kept hashed, as sent or not
    EXPECT_EQ(record.gold, 500);
    EXPECT_EQ(record.joinTime, 777);
    EXPECT_EQ(record.playerId, 1);
    EXPECT_EQ(record.ipAddress, "127.0.0.1");
    EXPECT_EQ(record.clientAddress.rfind("127.0.0.1:", 0), 0u);
    EXPECT_TRUE(record.nickname.empty());

    // A continue contact only holds the connection: no identity, no starting gold.
    WireClient& returning = server.Connect();
    ASSERT_EQ(server.Identify(returning, 2, "WDC-123SERIAL"), 2);
    EXPECT_EQ(server.Record(2).identity, "");
    EXPECT_EQ(server.Record(2).gold, 0);
    EXPECT_NE(server.Record(2).clientAddress, record.clientAddress);
}

TEST(FirstContact, FinalStageAndNoFreeLordRefuseOnlyNewGames) {
    LoginServer server(15);
    server.WithWorld([](World& w) { w.serverState.finalStage = 1; });
    WireClient& late = server.Connect();
    late.Send(LoginServer::Identification(1, "DISK-L"));
    EXPECT_EQ(late.Next(),
              "aa此服务器的战场已经到了最终的决战阶段，新人无法加入了！\r\n如果您是以前连接过此服务器，您可以点击‘继续游戏’重连服务器。");
    EXPECT_TRUE(late.WaitClosed());
    WireClient& back = server.Connect();
    EXPECT_EQ(server.Identify(back, 2, "DISK-L"), 1);

    // Every lord in play owned or dead; a free lord out of play does not count.
    server.WithWorld([](World& w) {
        w.serverState.finalStage = 0;
        for (int slot = 1; slot <= 15; ++slot) {
            GameEntity& lord = w.roster[w.lordIds[slot]];
            if (slot % 2 == 0) lord.SetOwner(1);
            else lord.SetHp(0);
        }
    });
    WireClient& crowded = server.Connect();
    crowded.Send(LoginServer::Identification(1, "DISK-M"));
    EXPECT_EQ(crowded.Next(), kNoLordRefusal);
    EXPECT_TRUE(crowded.WaitClosed());
}

// An instance that has not built a server listens all the same, but tells every contact that
// no server runs here and lets it go: it hands out no index.
TEST(FirstContact, InstanceWithoutServerRefusesEveryContact) {
    LoginServer server(0);
    server.WithWorld([](World& w) { w.serverState.hostName.clear(); });
    for (int kind : {1, 2}) {
        WireClient& contact = server.Connect();
        contact.Send(LoginServer::Identification(kind, "DISK-N"));
        EXPECT_EQ(contact.Next(), WriteMessage(ErrorNotice{kNoServerHere})) << kind;
        EXPECT_TRUE(contact.WaitClosed()) << kind;
    }
    EXPECT_EQ(server.WithWorld([](World& w) { return w.playerTable.Count(); }), 0);
}

TEST(FirstContact, EmptyIdentityMatchesPlaceholders) {
    LoginServer server;
    WireClient& placeholder = server.Connect();
    ASSERT_EQ(server.Identify(placeholder, 2, "X"), 1);  // its record has no identity
    WireClient& anonymous = server.Connect();
    anonymous.Send(LoginServer::Identification(1, ""));
    EXPECT_EQ(anonymous.Next(), kIdentityRefusal);
}

// Out-of-protocol and malformed contacts are dropped: no record, no answer, the connection
// stays usable.
TEST(FirstContact, MalformedOrRepeatedContactsAreDropped) {
    LoginServer server;
    WireClient& client = server.Connect();
    for (const std::string text : {"bb", "bb01", "bb07  列城烽烟    (V1.82DISK", "bbxx  列城烽烟    (V1.82DISK"}) {
        client.Send(text);
    }
    EXPECT_EQ(LoginServer::Sync(client), "aa出错！");
    EXPECT_EQ(server.WithWorld([](World& w) { return w.playerTable.Count(); }), 0);

    ASSERT_EQ(server.Identify(client, 1, "DISK-R"), 1);
    // A second contact on an identified connection would leave a record online after it ends.
    client.Send(LoginServer::Identification(2, "DISK-R"));
    EXPECT_EQ(LoginServer::Sync(client), "ddname");
    EXPECT_EQ(server.WithWorld([](World& w) { return w.playerTable.Count(); }), 1);
}

}  // namespace
}  // namespace lc
