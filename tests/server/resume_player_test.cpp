#include <gtest/gtest.h>

#include "core/disk_info.h"
#include "server/admission/machine_secrets.h"
#include "server/admission/password_hash.h"
#include "server/login_server.h"

namespace lc {
namespace {

using testing::LoginServer;
using testing::WireClient;

const std::string kNotFound = "cc没有找到这个昵称，或者此昵称已经被人占用！请重新尝试连接。";
const std::string kWrongPassword = "cc密码错误，请重新尝试连接！";
const std::string kRetired =
    "\r\n抱歉，你已经全军覆灭，连主公都隐退了，请重新开始游戏，并使用另一个昵称再重整旗鼓吧！";

// A saved, offline player "老兵" at index 1 with password "pw12", two cities and three
// generals, as a restored snapshot leaves him.
class Resume : public ::testing::Test {
protected:
    void SetUp() override {
        World& w = server.game.world;
        PlayerRecord saved = w.playerTemplate;
        saved.nickname = "老兵";
        saved.password = HashPassword("pw12");
        saved.identity = KeptIdentity("DISK-OLD");  // as the server keeps what a client sends
        saved.playerId = 1;
        saved.gold = 1234;
        saved.score = 56;
        saved.mapX = 3;
        saved.mapY = 4;
        saved.generalCount = 3;
        w.playerTable.Append(saved);
        for (int id : {30, 12, 400}) w.roster[id].SetOwner(1);
        w.roster[12].SetMapX(2);
        w.roster[12].SetMapY(5);
        w.roster[12].SetScore(7);
        w.mapGrid[5][2].SetOwner(1);
        w.mapGrid[2][6].SetOwner(1);
        w.mapGrid[2][6].SetToll(40);
        w.mapGrid[2][6].SetCellValue(77);
        w.mapGrid[2][6].SetDefence(120);
    }

    // A continue contact, then the login; the answer.
    std::string Login(WireClient& client, const std::string& nickname, const std::string& password,
                      const std::string& identity = "DISK-NEW") {
        return server.ResumeOn(client, identity, nickname, password);
    }

    LoginServer server;
};

TEST_F(Resume, RightPasswordMovesTheRecordCitiesAndGenerals) {
    WireClient& client = server.Connect();
    const std::string answer = Login(client, "老兵", "pw12");
    const auto state = ReadMessage<ResumeState>(answer);
    ASSERT_TRUE(state) << state.error;
    EXPECT_EQ(state->gold, 1234);
    EXPECT_EQ(state->score, 56);
    EXPECT_EQ(state->x, 3);
    EXPECT_EQ(state->y, 4);
    ASSERT_EQ(state->generals.size(), 3u);
    EXPECT_EQ(state->generals[0].general, 12);  // roster order
    EXPECT_EQ(state->generals[0].garrisonX, 2);
    EXPECT_EQ(state->generals[0].garrisonY, 5);
    EXPECT_EQ(state->generals[0].tournamentScore, 7);
    EXPECT_EQ(state->generals[2].general, 400);
    ASSERT_EQ(state->cities.size(), 2u);
    EXPECT_EQ(state->cities[0].x, 2);  // x first, then y
    EXPECT_EQ(state->cities[0].toll, 40);
    EXPECT_EQ(state->cities[0].cellValue, 77);
    EXPECT_EQ(state->cities[0].defence, 120);
    EXPECT_EQ(state->cities[1].x, 5);

    server.WithWorld([&](World& w) {
        ASSERT_EQ(w.playerTable.Count(), 2);
        EXPECT_EQ(w.playerTable[1], w.playerTemplate);  // a free slot for good
        const PlayerRecord& moved = w.playerTable[2];
        EXPECT_EQ(moved.nickname, "老兵");
        EXPECT_EQ(moved.playerId, 2);
        EXPECT_EQ(moved.identity, KeptIdentity("DISK-OLD"));
        EXPECT_EQ(moved.ipAddress, "127.0.0.1");
        EXPECT_FALSE(moved.clientAddress.empty());
        for (int id : {30, 12, 400}) EXPECT_EQ(w.roster[id].GetOwner(), 2);
        EXPECT_EQ(w.mapGrid[5][2].GetOwner(), 2);
        EXPECT_EQ(w.serverState.newsLog[w.serverState.newsLog.Count()], "      老兵再次回到了战场！");
    });

    // The player is online now: a second connection takes the name only with its password, and
    // then takes the place of the first (whose line may have dropped without a word).
    WireClient& second = server.Connect();
    EXPECT_EQ(Login(second, "老兵", "pw13"), kWrongPassword);
    EXPECT_TRUE(second.WaitClosed());
    EXPECT_FALSE(client.closed);
    server.host.clock.AdvanceMs(60'000);  // past the wait that the wrong password set
    WireClient& third = server.Connect();
    EXPECT_EQ(MessageKey(Login(third, "老兵", "pw12")), "iiff");
    EXPECT_TRUE(client.WaitClosed());
    server.WithWorld([&](World& w) {
        int holder = 0;
        for (int k = 1; k <= w.playerTable.Count(); ++k)
            if (w.playerTable[k].nickname == "老兵") holder = k;
        ASSERT_NE(holder, 0);
        EXPECT_NE(holder, 2);
        EXPECT_FALSE(w.playerTable[holder].clientAddress.empty());
        for (int id : {30, 12, 400}) EXPECT_EQ(w.roster[id].GetOwner(), holder);
    });
}

struct RefusalCase {
    const char* name;
    std::string storedPassword;
    std::string identity;
    std::string lastEvent;
    std::string nickname;
    std::string password;
    std::string answer;
};

const RefusalCase kRefusalCases[] = {
    {"WrongPassword", "pw12", "DISK-OLD", "", "老兵", "pw13", kWrongPassword},
    {"PasswordPrefix", "pw12", "DISK-OLD", "", "老兵", "pw1", kWrongPassword},
    {"NoSuchNickname", "pw12", "DISK-OLD", "", "新兵", "pw12", kNotFound},
    {"EmptyNickname", "", "DISK-OLD", "", "", "", kNotFound},
    {"RetiredEvenWithWrongPassword", "pw12", "", "主公被说降了。", "老兵", "nope", "cc主公被说降了。" + kRetired},
    {"RetiredWithoutEvents", "pw12", "", "", "老兵", "pw12", "cc" + kRetired},
};

TEST_F(Resume, Refusals) {
    for (const RefusalCase& c : kRefusalCases) {
        SCOPED_TRACE(c.name);
        server.host.clock.AdvanceMs(60'000);  // past the wait that a wrong password before set
        server.WithWorld([&](World& w) {
            PlayerRecord& saved = w.playerTable[1];
            saved.password = c.storedPassword.empty() ? "" : HashPassword(c.storedPassword);
            saved.identity = c.identity;
            saved.offlineEvents = Array1<std::string>(1);
            if (!c.lastEvent.empty()) saved.offlineEvents.Append(c.lastEvent);
        });
        WireClient& client = server.Connect();
        EXPECT_EQ(Login(client, c.nickname, c.password), c.answer);
        EXPECT_TRUE(client.WaitClosed());
        EXPECT_EQ(server.Record(1).nickname, "老兵");
        EXPECT_EQ(server.WithWorld([](World& w) { return w.roster[30].GetOwner(); }), 1);
    }
}

// From the machine that made the record; from another one, the player is told to set one.
TEST_F(Resume, NoPasswordSetResumesWithAnEmptyOne) {
    server.WithWorld([](World& w) { w.playerTable[1].password.clear(); });
    WireClient& elsewhere = server.Connect();
    EXPECT_EQ(Login(elsewhere, "老兵", ""),
              "cc此昵称没有设置密码，只能在建立它的电脑上继续游戏。请回到自己的电脑上继续游戏，并设置密码！");
    EXPECT_TRUE(elsewhere.WaitClosed());
    WireClient& client = server.Connect();
    EXPECT_EQ(MessageKey(Login(client, "老兵", "", "DISK-OLD")), "iiff");
}

// The index of the login must be the placeholder of this very connection.
TEST_F(Resume, IndexOfAnotherConnectionIsIgnored) {
    WireClient& other = server.Connect();
    const int othersIndex = server.Identify(other, 2, "DISK-X");
    WireClient& client = server.Connect();
    server.Identify(client, 2, "DISK-Y");
    for (int index : {othersIndex, 1, 0, 99}) {
        client.Send(WriteMessage(ResumeLogin{"老兵", "pw12", index}));
    }
    client.Send("nn      老兵      pw12");  // no index at all
    EXPECT_EQ(LoginServer::Sync(client), "aa出错！");  // a continuing contact is named by resuming only
    EXPECT_EQ(server.Record(1).nickname, "老兵");
    EXPECT_FALSE(server.Record(1).password.empty());
}

TEST_F(Resume, TwoLoginsOfOneNameAtOnceMoveTheRecordOnce) {
    // Two instances of the program on the player's own machine: both hold its secret, so
    // neither waits for the other's password check.
    const std::string secret = "00112233445566778899aabbccddeeff";
    server.WithWorld([&](World& w) { w.playerTable[1].machineSecrets = {MachineSecretDigest(secret)}; });
    WireClient& a = server.Connect();
    WireClient& b = server.Connect();
    const int ia = server.Identify(a, 2, "DISK-OLD");
    const int ib = server.Identify(b, 2, "DISK-OLD");
    a.Send(WriteMessage(ResumeLogin{"老兵", "pw12", ia, secret}));
    b.Send(WriteMessage(ResumeLogin{"老兵", "pw12", ib, secret}));
    // Both right: the second to come takes the record over from the first, whose connection
    // goes. One record, on one connection, holds the player and his generals.
    const std::string answers[] = {a.Next(), b.Next()};
    EXPECT_EQ(MessageKey(answers[0]), "iiff");
    EXPECT_EQ(MessageKey(answers[1]), "iiff") << answers[1];
    EXPECT_TRUE(testing::RunUntil([&] { return a.closed != b.closed; }));
    const int holder = a.closed ? ib : ia;
    server.WithWorld([&](World& w) {
        int named = 0;
        for (const PlayerRecord& r : w.playerTable) named += r.nickname == "老兵";
        EXPECT_EQ(named, 1);
        EXPECT_EQ(w.playerTable[holder].nickname, "老兵");
        EXPECT_FALSE(w.playerTable[holder].clientAddress.empty());
        for (int id : {30, 12, 400}) EXPECT_EQ(w.roster[id].GetOwner(), holder);
    });
}

TEST(PasswordMatches, ComparesExactlyWithTheStoredHash) {
    const std::string hash = HashPassword("pw 12");
    ASSERT_TRUE(IsPasswordHash(hash)) << hash;
    EXPECT_NE(hash.find("$argon2id$"), std::string::npos);
    const struct {
        std::string stored, typed;
        bool matches;
    } cases[] = {
        {hash, "pw 12", true},   {hash, "pw 13", false}, {hash, " pw 12", false}, {hash, "pw 12 ", false},
        {hash, "pw", false},     {hash, "", false},      {"pw 12", "pw 12", false},  // a clear text is no hash
        {"", "", false},
    };
    for (const auto& c : cases) EXPECT_EQ(PasswordMatches(c.stored, c.typed), c.matches) << c.stored << "|" << c.typed;
}

TEST(PasswordMatches, UsablePasswordsHaveNoSpaceAtEitherEnd) {
    for (const char* good : {"a", "ab cd", "abcdefghij", "曹操"}) EXPECT_TRUE(IsUsablePassword(good)) << good;
    for (const char* bad : {"", " abc", "abc ", "abcdefghijk", "ab\r\ncd", "ab\tc"}) EXPECT_FALSE(IsUsablePassword(bad)) << bad;
}

}  // namespace
}  // namespace lc
