// A server built through its menu command, with raw clients on loopback going through the
// whole login road at the same time: identification, index, nickname, lord; leaving; resuming.
#include <gtest/gtest.h>

#include "platform/text.h"
#include "server/admission/password_hash.h"
#include "server/assign_lord.h"
#include "server/login_server.h"
#include "server/server_start.h"

namespace lc {
namespace {

using testing::LoginServer;
using testing::WireClient;

class ServerLogins : public ::testing::Test {
protected:
    void SetUp() override {
        server.WithWorld([](World& w) { w.serverState = ServerState{}; });
        server.host.dialogs.QueueText("15");
        server.host.dialogs.QueueButton(DialogButton::Ok);
        OnMenuBuildServer(server.game);
        ASSERT_EQ(server.WithWorld([](World& w) { return w.serverState.maxPlayers; }), 15);
    }
    LoginServer server;
};

TEST_F(ServerLogins, TwoNewPlayersAtOnceThenOneLeavesAndResumes) {
    WireClient& a = server.Connect();
    WireClient& b = server.Connect();
    // Both speak at the same time at every step.
    a.Send(LoginServer::Identification(1, "DISK-A"));
    b.Send(LoginServer::Identification(1, "DISK-B"));
    const auto ia = ReadMessage<IndexAssigned>(a.Next());
    const auto ib = ReadMessage<IndexAssigned>(b.Next());
    ASSERT_TRUE(ia && ib);
    EXPECT_NE(ia->playerIndex, ib->playerIndex);
    a.Send(WriteMessage(NicknameRegistration{"赵云"}));
    b.Send(WriteMessage(NicknameRegistration{"马超"}));
    const auto la = ReadMessage<LordAssigned>(a.Next());
    const auto lb = ReadMessage<LordAssigned>(b.Next());
    ASSERT_TRUE(la && lb);
    // Each machine is given its secret after its lord.
    EXPECT_NE(LoginServer::TakeSecret(a), "");
    EXPECT_NE(LoginServer::TakeSecret(b), "");
    EXPECT_NE(la->lord, lb->lord);
    const StartCorner corners[] = {{8, 6}, {8, 1}};
    EXPECT_EQ(la->x, corners[ia->playerIndex - 1].x);
    EXPECT_EQ(lb->y, corners[ib->playerIndex - 1].y);
    server.WithWorld([&](World& w) {
        EXPECT_EQ(w.roster[la->lord].GetOwner(), ia->playerIndex);
        EXPECT_EQ(w.roster[lb->lord].GetOwner(), ib->playerIndex);
        for (int slot = 1; slot <= 44; ++slot) {
            if (w.roster[w.lordIds[slot]].GetOwner() > 0) { EXPECT_LE(slot, 15); }
        }
        w.playerTable[ia->playerIndex].password = HashPassword("secret");
    });

    // A peer message from one to the other goes through the relay.
    a.Send("kk" + Fixed(ia->playerIndex, 6) + Fixed(ib->playerIndex, 6) + "aa");
    EXPECT_EQ(b.Next(), "kk" + Fixed(ia->playerIndex, 6) + "aa");

    // 赵云 leaves; he comes back on a new connection while a third player joins.
    a.control->Close();
    ASSERT_TRUE(testing::RunUntil([&] { return server.Record(ia->playerIndex).clientAddress.empty(); }));
    WireClient& back = server.Connect();
    WireClient& c = server.Connect();
    back.Send(LoginServer::Identification(2, "DISK-A"));
    c.Send(LoginServer::Identification(1, "DISK-C"));
    const auto placeholder = ReadMessage<IndexAssigned>(back.Next());
    ASSERT_TRUE(placeholder);
    back.Send(WriteMessage(ResumeLogin{"赵云", "secret", placeholder->playerIndex}));
    EXPECT_EQ(MessageKey(c.Next()), "iidd");
    c.Send(WriteMessage(NicknameRegistration{"黄忠"}));
    const auto resumed = ReadMessage<ResumeState>(back.Next());
    ASSERT_TRUE(resumed) << resumed.error;
    ASSERT_EQ(resumed->generals.size(), 1u);
    EXPECT_EQ(resumed->generals[0].general, la->lord);
    EXPECT_EQ(resumed->gold, 500);
    EXPECT_NE(LoginServer::TakeSecret(back), "");
    const auto lordC = ReadMessage<LordAssigned>(c.Next());
    ASSERT_TRUE(lordC);
    EXPECT_NE(LoginServer::TakeSecret(c), "");
    server.WithWorld([&](World& w) {
        EXPECT_EQ(w.roster[la->lord].GetOwner(), placeholder->playerIndex);
        EXPECT_EQ(w.playerTable[placeholder->playerIndex].nickname, "赵云");
        EXPECT_EQ(w.playerTable[ia->playerIndex].nickname, "");
        EXPECT_NE(lordC->lord, la->lord);
        EXPECT_NE(lordC->lord, lb->lord);
    });

    // A wrong password on yet another connection is refused and closed.
    b.control->Close();
    ASSERT_TRUE(testing::RunUntil([&] { return server.Record(ib->playerIndex).clientAddress.empty(); }));
    WireClient& intruder = server.Connect();
    intruder.Send(LoginServer::Identification(2, "DISK-X"));
    const auto slot = ReadMessage<IndexAssigned>(intruder.Next());
    ASSERT_TRUE(slot);
    intruder.Send(WriteMessage(ResumeLogin{"马超", "guess", slot->playerIndex}));
    EXPECT_EQ(intruder.Next(), "cc密码错误，请重新尝试连接！");
    EXPECT_TRUE(intruder.WaitClosed());
    EXPECT_EQ(server.Record(ib->playerIndex).nickname, "马超");
}

}  // namespace
}  // namespace lc
