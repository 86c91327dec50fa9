#include <gtest/gtest.h>

#include "server/login_server.h"

namespace lc {
namespace {

using testing::LoginServer;
using testing::WireClient;

// Four players online: 甲 posts; 乙 takes chat, 丙 is in a duel, 丁 has chat off.
class ChatBroadcast : public ::testing::Test {
protected:
    void SetUp() override {
        for (const char* name : {"甲", "乙", "丙", "丁"}) {
            WireClient& client = server.Connect();
            server.NewPlayer(client, name, std::string("DISK-") + name);
            clients.push_back(&client);
        }
        server.WithWorld([](World& w) {
            for (int k = 1; k <= 3; ++k) w.playerTable[k].acceptsChat = 1;
            w.playerTable[2].state = 2;  // the truce sign does not stop chat
            w.playerTable[3].state = 1;
        });
    }
    std::vector<std::string> Received(int index) {
        WireClient& c = *clients[index - 1];
        EXPECT_EQ(LoginServer::Sync(c), "aa出错！");
        std::vector<std::string> messages(c.inbox.begin(), c.inbox.end());
        c.inbox.clear();
        return messages;
    }
    Array1<std::string> ChatLog() {
        return server.WithWorld([](World& w) { return w.serverState.chatLog; });
    }

    LoginServer server;
    std::vector<WireClient*> clients;
};

using Messages = std::vector<std::string>;

TEST_F(ChatBroadcast, OnlyIdleListenersGetTheLineAndTheLogKeepsItOnce) {
    clients[0]->Send("xx甲说：大家好");
    EXPECT_EQ(Received(1), Messages{});
    EXPECT_EQ(Received(2), Messages{"xx甲说：大家好"});
    EXPECT_EQ(Received(3), Messages{});
    EXPECT_EQ(Received(4), Messages{});
    const Array1<std::string> log = ChatLog();
    ASSERT_EQ(log.Count(), 2);
    EXPECT_EQ(log[2], "甲说：大家好");
}

TEST_F(ChatBroadcast, LinesThatAreNotTheSendersOwnAreDropped) {
    const std::string refused[] = {
        "xx乙说：冒名",                       // another player's name
        "xx甲：没有说字",                     // no "说："
        "xx甲说：" + std::string(61, 'a'),    // more than 60 bytes of text
        "xx甲说：两行\r\n乙说：假的",         // a forged second line
    };
    for (const std::string& line : refused) clients[0]->Send(line);
    WireClient& stranger = server.Connect();  // no player record
    stranger.Send("xx甲说：路人");
    EXPECT_EQ(LoginServer::Sync(stranger), "aa出错！");
    EXPECT_EQ(Received(1), Messages{});
    EXPECT_EQ(Received(2), Messages{});
    EXPECT_EQ(ChatLog().Count(), 1);
    clients[0]->Send("xx甲说：" + std::string(60, 'a'));
    // The poster's own queue first: once his line is handled, its broadcast is on its way.
    EXPECT_EQ(Received(1), Messages{});
    EXPECT_EQ(Received(2).size(), 1u);
}

}  // namespace
}  // namespace lc
