#include <gtest/gtest.h>

#include "roster/general_table.h"
#include "server/login_server.h"
#include "server/register_nickname.h"

namespace lc {
namespace {

using testing::LoginServer;
using testing::WireClient;

TEST(RegisterNickname, NamedPlayerGetsHisLordInHisCornerWithNews) {
    LoginServer server;
    WireClient& client = server.Connect();
    ASSERT_EQ(server.Identify(client, 1, "DISK-1"), 1);
    client.Send(WriteMessage(NicknameRegistration{"张三"}));
    const auto lord = ReadMessage<LordAssigned>(client.Next());
    ASSERT_TRUE(lord) << lord.error;
    EXPECT_EQ(lord->x, 8);
    EXPECT_EQ(lord->y, 6);
    server.WithWorld([&](World& w) {
        const PlayerRecord& record = w.playerTable[1];
        EXPECT_EQ(record.nickname, "张三");
        EXPECT_EQ(record.mapX, 8);
        EXPECT_EQ(record.mapY, 6);
        EXPECT_EQ(record.generalCount, 1);
        EXPECT_EQ(w.roster[lord->lord].GetOwner(), 1);
        EXPECT_EQ(w.roster[lord->lord].GetCategory(), kCategoryLordInPlay);
        const int n = w.serverState.newsLog.Count();
        ASSERT_GE(n, 3);
        EXPECT_EQ(w.serverState.newsLog[n - 2], "张三加入了本次列城烽烟大战！");
        EXPECT_EQ(w.serverState.newsLog[n - 1], "张三出现在" + w.mapGrid[8][6].GetName() + "！");
        EXPECT_EQ(w.serverState.newsLog[n], "张三招到了" + w.roster[lord->lord].GetName() + "。");
    });
}

struct NicknameCase {
    const char* name;
    std::string nickname;
    const char* answer;  // key of the answer
};

// "abc" is registered. Spaces at the ends do not make a name differ and are not part of any
// name; an unusable name is answered like a taken one, so the client asks for another.
const NicknameCase kNicknameCases[] = {
    {"SameName", "abc", "ddname"},
    {"LeadingSpace", " abc", "ddname"},
    {"TrailingSpace", "abc ", "ddname"},
    {"PaddedToTen", "       abc", "ddname"},
    {"NewNameWithTrailingSpace", "xyz ", "ddname"},
    {"NewNameWithLeadingSpace", " xyz", "ddname"},
    {"InnerSpace", "x yz", "iigg"},
    {"OneByte", "a", "ddname"},
    {"ElevenBytes", "abcdefghijk", "ddname"},
    {"LineBreak", "a\r\nb", "ddname"},
    {"HalfCharacter", std::string("ab\xB0"), "ddname"},
    {"OtherName", "abd", "iigg"},
    {"TenBytesChinese", "五个汉字啊", "iigg"},
};

TEST(RegisterNickname, TakenAndUnusableNames) {
    LoginServer server;
    WireClient& first = server.Connect();
    server.NewPlayer(first, "abc", "DISK-0");
    for (const NicknameCase& c : kNicknameCases) {
        SCOPED_TRACE(c.name);
        WireClient& client = server.Connect();
        const int index = server.Identify(client, 1, std::string("DISK-") + c.name);
        client.Send(WriteMessage(NicknameRegistration{c.nickname}));
        EXPECT_EQ(MessageKey(client.Next()), c.answer);
        EXPECT_EQ(server.Record(index).nickname.empty(), std::string(c.answer) == "ddname");
    }
}

TEST(RegisterNickname, ConnectionWithoutRecordOrAlreadyNamedIsRefused) {
    LoginServer server;
    WireClient& stranger = server.Connect();
    stranger.Send(WriteMessage(NicknameRegistration{"路人"}));
    EXPECT_EQ(stranger.Next(), "aa出错！");

    // A second name on the same record would hand out a second lord.
    WireClient& player = server.Connect();
    const int index = server.NewPlayer(player, "李四", "DISK-2");
    player.Send(WriteMessage(NicknameRegistration{"王五"}));
    EXPECT_EQ(player.Next(), "aa出错！");
    EXPECT_EQ(server.Record(index).nickname, "李四");
    EXPECT_EQ(server.Record(index).generalCount, 1);
    EXPECT_EQ(server.WithWorld([](World& w) { return w.serverState.newsLog.Count(); }), 4);
}

// Many clients register the same name at the same moment: exactly one gets it, and no lord
// goes to two players.
TEST(RegisterNickname, SimultaneousRegistrationsOfOneName) {
    constexpr int kClients = 8;
    LoginServer server;
    std::vector<WireClient*> clients;
    for (int i = 0; i < kClients; ++i) {
        clients.push_back(&server.Connect());
        ASSERT_EQ(server.Identify(*clients.back(), 1, "DISK-" + std::to_string(i)), i + 1);
    }
    for (WireClient* client : clients) client->Send(WriteMessage(NicknameRegistration{"同名"}));
    int lords = 0;
    for (WireClient* client : clients) lords += MessageKey(client->Next()) == "iigg";
    EXPECT_EQ(lords, 1);
    server.WithWorld([](World& w) {
        int owned = 0;
        for (const GameEntity& general : w.roster) owned += general.GetOwner() > 0;
        EXPECT_EQ(owned, 1);
    });
}

TEST(RegisterNickname, LastFreeLordTakenBeforeTheDraw) {
    LoginServer server(15);
    WireClient& client = server.Connect();
    const int index = server.Identify(client, 1, "DISK-9");
    // Between first contact and the name, every lord in play is gone.
    server.WithWorld([](World& w) {
        for (int slot = 1; slot <= 15; ++slot) w.roster[w.lordIds[slot]].SetOwner(99);
    });
    client.Send(WriteMessage(NicknameRegistration{"迟到"}));
    EXPECT_EQ(client.Next(), "aa很遗憾，现在战场上已经没有任何战士了，请投奔别处吧！");
    // Still connected; no game began, so the name is not held.
    EXPECT_FALSE(server.Record(index).clientAddress.empty());
    EXPECT_EQ(server.Record(index).nickname, "");
    EXPECT_EQ(server.Record(index).generalCount, 0);
}

}  // namespace
}  // namespace lc
