// Hostile clients speaking the real protocol on loopback against a server with three players,
// each with his lord: 甲 and 乙, and the stranger 丙. Each case tries one way of acting on
// another player's account or property, then checks that the world stayed as it was and that
// the well-behaved way still works.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <functional>

#include "core/vocabulary.h"
#include "platform/ini_file.h"
#include "platform/protected_file.h"
#include "platform/text.h"
#include "server/admission/password_hash.h"
#include "server/login_server.h"
#include "server/server_snapshot.h"

namespace lc {
namespace {

using testing::LoginServer;
using testing::RunUntil;
using testing::WireClient;

const std::string kNotFound = "cc没有找到这个昵称，或者此昵称已经被人占用！请重新尝试连接。";
const std::string kWrongPassword = "cc密码错误，请重新尝试连接！";
const std::string kTooManyFailures = "cc您的网络地址密码错误次数太多，请十分钟后再试！";
const std::string kNameWaits = "cc此昵称的密码刚刚被输错，请2秒后再试！";
const std::string kNoPasswordElsewhere =
    "cc此昵称没有设置密码，只能在建立它的电脑上继续游戏。请回到自己的电脑上继续游戏，并设置密码！";
const std::string kPasswordRefused = "cc密码设置失败：密码须为1-10个字符，且两端不能有空格。";
constexpr int kRunan = 33;  // 汝南 at (3, 3)

class Players {
public:
    Players() {
        FillVocabulary(server.game.world);
        for (const char* name : {"甲", "乙", "丙"}) {
            WireClient& client = server.Connect();
            const int index = server.NewPlayer(client, name, std::string("DISK-") + name);
            clients.push_back(&client);
            indices.push_back(index);
        }
    }

    WireClient& A() { return *clients[0]; }
    WireClient& B() { return *clients[1]; }
    WireClient& S() { return *clients[2]; }
    int a() const { return indices[0]; }
    int b() const { return indices[1]; }
    int s() const { return indices[2]; }
    std::string I(int index) const { return Fixed(index, 6); }

    // Sends, then waits until the server has handled it.
    void Send(WireClient& from, const std::string& text) {
        from.Send(text);
        Handled(from);
    }
    static void Handled(WireClient& client) { EXPECT_EQ(LoginServer::Sync(client), "aa出错！"); }
    // Everything the client has been sent so far.
    std::vector<std::string> Inbox(WireClient& client) {
        Handled(client);
        std::vector<std::string> messages(client.inbox.begin(), client.inbox.end());
        client.inbox.clear();
        return messages;
    }

    template <class F>
    auto With(F&& f) {
        return server.WithWorld(std::forward<F>(f));
    }
    PlayerRecord Record(int index) { return server.Record(index); }
    GameEntity General(int id) { return server.General(id); }
    int LordOf(int player) { return server.LordOf(player); }
    std::string LastNews() {
        return With([](World& w) { return w.serverState.newsLog[w.serverState.newsLog.Count()]; });
    }

    void Leave(WireClient& client, int index) {
        client.control->Close();
        EXPECT_TRUE(RunUntil([&] { return Record(index).clientAddress.empty(); }));
    }
    // A continuing contact from that machine, then the login; the answer.
    std::string Resume(const std::string& identity, const std::string& nickname, const std::string& password) {
        return server.ResumeOn(server.Connect(), identity, nickname, password);
    }
    void SetPassword(WireClient& client, int index, const std::string& password, const std::string& answer) {
        client.Send(WriteMessage(SetPasswordReport{index, password}));
        EXPECT_EQ(client.Next(), answer) << password;
    }
    void Duel(int x, int y) {
        With([&](World& w) {
            w.playerTable[x].state = w.playerTable[y].state = 1;
            w.playerTable[x].opponentId = y;
            w.playerTable[y].opponentId = x;
        });
    }

    LoginServer server;
    std::vector<WireClient*> clients;
    std::vector<int> indices;
};

// ---- logins and accounts ----

void ContinuingContactOnlyResumes(Players& p) {
    // "02" then a nickname: no record is named, no lord is handed out.
    WireClient& extra = p.server.Connect();
    const int placeholder = p.server.Identify(extra, 2, "DISK-甲");
    extra.Send(WriteMessage(NicknameRegistration{"马甲"}));
    EXPECT_EQ(extra.Next(), "aa出错！");
    EXPECT_EQ(p.Record(placeholder).nickname, "");
    EXPECT_EQ(p.LordOf(placeholder), 0);

    // A new-game record with its lord cannot take a saved player onto itself (and keep both).
    p.SetPassword(p.A(), p.a(), "abcd", "cc密码设置成功！");
    p.Leave(p.A(), p.a());
    WireClient& fresh = p.server.Connect();
    const int own = p.server.NewPlayer(fresh, "马甲二", "DISK-FAKE");
    const int extraLord = p.LordOf(own);
    fresh.Send(WriteMessage(ResumeLogin{"甲", "abcd", own}));
    EXPECT_EQ(p.Inbox(fresh), std::vector<std::string>{});
    EXPECT_EQ(p.Record(p.a()).nickname, "甲");
    EXPECT_EQ(p.Record(own).nickname, "马甲二");
    EXPECT_EQ(p.General(extraLord).GetOwner(), own);

    // The well-behaved road: "02" and the login.
    EXPECT_EQ(MessageKey(p.Resume("DISK-甲", "甲", "abcd")), "iiff");
}

void PasswordsAreKeptHashedInOwnerOnlyFiles(Players& p) {
    p.server.host.platform.settings.snapshotPassword.clear();
    p.SetPassword(p.A(), p.a(), "abcd1", "cc密码设置成功！");
    const std::string stored = p.Record(p.a()).password;
    EXPECT_TRUE(IsPasswordHash(stored)) << stored;
    EXPECT_TRUE(PasswordMatches(stored, "abcd1"));
    ASSERT_TRUE(SaveServerState(p.server.game, "ini"));
    const auto folder = p.server.folder.Path();
    for (const char* name : {"serverlog.ini", "settings.ini"}) {
        struct stat status {};
        ASSERT_EQ(::stat((folder / name).c_str(), &status), 0) << name;
        EXPECT_EQ(status.st_mode & 0777, 0600u) << name;
    }
    const std::string key = LoadSettings(folder / "settings.ini").snapshotPassword;
    ProtectedFile file(folder / "serverlog.ini", key);
    ASSERT_EQ(file.Open(), ProtectedFileStatus::Ok);
    EXPECT_EQ(file.Text().find("abcd1"), std::string::npos);
    EXPECT_NE(file.Text().find("h" + std::to_string(p.a()) + "=" + stored), std::string::npos);

    // The hash comes back with the snapshot, and the password still opens the game.
    p.Leave(p.A(), p.a());
    p.With([](World& w) {
        w.playerTable = Array1<PlayerRecord>();
        for (GameEntity& g : w.roster) g.SetOwner(0);
    });
    EXPECT_EQ(RestoreServerState(p.server.game).status, RestoreStatus::Restored);
    EXPECT_EQ(p.Record(p.a()).password, stored);
    EXPECT_EQ(p.Resume("DISK-X", "甲", "abcd"), kWrongPassword);
    p.server.host.clock.AdvanceMs(2000);  // the wait a wrong password sets
    EXPECT_EQ(MessageKey(p.Resume("DISK-X", "甲", "abcd1")), "iiff");
}

// A snapshot written before passwords were hashed: the clear password (with the trailing space
// its owner typed) and the raw machine identity come back hashed.
void OlderSnapshotIsHashedOnRestore(Players& p) {
    const auto file = SnapshotFile(p.server.game);
    const std::string key = "pw123456";
    p.server.host.platform.settings.snapshotPassword = key;
    const std::string entry = Fixed(1, 6) + FixedText("老兵", 10) + FixedText("ab c ", 10) + Fixed(10, 8) + Fixed(700, 8) +
                              Fixed(5, 8) + "34" + Fixed(0, 3) + FixedText("WDC WD10S123", 50);
    ASSERT_EQ(entry.size(), 105u);
    for (const auto& [k, v] : {std::pair{"time", "5"}, {"player", "1"}, {"p1", entry.c_str()}})
        ASSERT_TRUE(WriteProtectedIniValue(file, key, kSnapshotSection, k, v));
    ASSERT_EQ(RestoreServerState(p.server.game).status, RestoreStatus::Restored);
    const PlayerRecord saved = p.Record(1);
    EXPECT_TRUE(IsPasswordHash(saved.password));
    EXPECT_EQ(saved.identity, IdentityHash("WDC WD10S123"));
    EXPECT_EQ(p.Resume(IdentityHash("WDC WD10S123"), "老兵", "ab c"), kWrongPassword);
    p.server.host.clock.AdvanceMs(2000);
    EXPECT_EQ(MessageKey(p.Resume("DISK-X", "老兵", "ab c ")), "iiff");
}

void ResumeFailuresAreThrottled(Players& p) {
    p.SetPassword(p.A(), p.a(), "right1", "cc密码设置成功！");
    p.Leave(p.A(), p.a());
    // Each wrong password makes the next try at the name wait, with a clear text; a try that
    // comes before the wait is over is a failure of the address as well.
    EXPECT_EQ(p.Resume("DISK-X", "甲", "wrong1"), kWrongPassword);
    EXPECT_EQ(p.Resume("DISK-X", "甲", "wrong1"), kNameWaits);
    for (int attempt = 2; attempt <= 4; ++attempt) {
        p.server.host.clock.AdvanceMs(30'000);
        EXPECT_EQ(p.Resume("DISK-X", "甲", "wrong" + Dec(attempt)), kWrongPassword);
    }
    // Five failures from this address: even the right password waits ten minutes now.
    p.server.host.clock.AdvanceMs(30'000);
    EXPECT_EQ(p.Resume("DISK-X", "甲", "right1"), kTooManyFailures);
    EXPECT_EQ(p.Record(p.a()).nickname, "甲");
    // Its owner on his own machine comes back in at once.
    EXPECT_EQ(MessageKey(p.Resume("DISK-甲", "甲", "right1")), "iiff");
}

void WithoutPasswordOnlyTheOwnMachineResumes(Players& p) {
    p.Leave(p.A(), p.a());
    // Across a server restart too, for a client that sends its machine's text unhashed.
    ASSERT_TRUE(SaveServerState(p.server.game, "ini"));
    p.With([](World& w) {
        w.playerTable = Array1<PlayerRecord>();
        for (GameEntity& g : w.roster) g.SetOwner(0);
    });
    ASSERT_EQ(RestoreServerState(p.server.game).status, RestoreStatus::Restored);
    EXPECT_EQ(p.Resume("DISK-X", "甲", ""), kNoPasswordElsewhere);
    EXPECT_EQ(p.Record(p.a()).nickname, "甲");
    EXPECT_EQ(p.Resume("DISK-甲", "甲", "guess"), kWrongPassword);
    EXPECT_EQ(MessageKey(p.Resume("DISK-甲", "甲", "")), "iiff");
}

void PasswordsWithSpacesAtAnEndAreRefused(Players& p) {
    for (const char* bad : {"abcd ", " abcd", "", "abcdefghijk"}) p.SetPassword(p.A(), p.a(), bad, kPasswordRefused);
    EXPECT_EQ(p.Record(p.a()).password, "");
    p.SetPassword(p.A(), p.a(), "ab cd", "cc密码设置成功！");
    p.Leave(p.A(), p.a());
    EXPECT_EQ(p.Resume("DISK-X", "甲", "ab cd "), kWrongPassword);
    p.server.host.clock.AdvanceMs(2000);
    EXPECT_EQ(p.Resume("DISK-X", "甲", "abcd"), kWrongPassword);
    p.server.host.clock.AdvanceMs(4000);
    // Compared exactly, the same at every resume.
    EXPECT_EQ(MessageKey(p.Resume("DISK-X", "甲", "ab cd")), "iiff");
    WireClient& back = *p.server.clients.back();
    const int index = p.server.WithWorld([](World& w) { return w.playerTable.Count(); });
    p.Leave(back, index);
    EXPECT_EQ(MessageKey(p.Resume("DISK-X", "甲", "ab cd")), "iiff");
}

// ---- reports and relays that act on others ----

void CityDefenceOnlyForOwnCities(Players& p) {
    const int guard = 120;
    const int lordS = p.LordOf(p.s());
    p.With([&](World& w) {
        w.mapGrid[3][3].SetOwner(p.b());
        w.mapGrid[3][3].SetDefence(300);
        w.mapGrid[5][5].SetOwner(0);
        w.mapGrid[5][5].SetDefence(40);
        w.roster[guard].SetOwner(p.s());
        w.roster[guard].SetMapX(5);
        w.roster[guard].SetMapY(5);
    });
    p.Send(p.S(), WriteMessage(CityDefenceReport{p.s(), 3, 3, 0, 500}));
    p.Send(p.S(), WriteMessage(GarrisonReport{p.s(), lordS, 3, 3, 495}));
    EXPECT_EQ(p.With([](World& w) { return w.mapGrid[3][3].GetDefence(); }), 300);
    EXPECT_EQ(p.General(lordS).GetMapX(), 0);
    // A city his general guards but nobody owns is not his to build; the owner's goes through.
    p.Send(p.S(), WriteMessage(CityDefenceReport{p.s(), 5, 5, 45, 450}));
    p.Send(p.B(), WriteMessage(CityDefenceReport{p.b(), kRunan / 10, kRunan % 10, 310, 450}));
    p.Send(p.S(), WriteMessage(GarrisonReport{p.s(), lordS, 5, 5, 445}));
    EXPECT_EQ(p.With([](World& w) { return w.mapGrid[5][5].GetDefence(); }), 40);
    EXPECT_EQ(p.With([](World& w) { return w.mapGrid[3][3].GetDefence(); }), 310);
    EXPECT_EQ(p.General(lordS).GetMapX(), 5);
}

void FallenForGoodStaysFallen(Players& p) {
    const int fallen = 200;
    p.With([&](World& w) {
        GameEntity& g = w.roster[fallen];
        g.SetOwner(0);
        g.SetHp(0);
        g.SetLevel(4);
        g.SetDeathCount(5);
    });
    p.Send(p.S(), WriteMessage(DuelResultReport{p.s(), fallen, 100, 3000, 500, 0, 0}));
    EXPECT_EQ(p.General(fallen).GetHp(), 0);
    EXPECT_EQ(p.General(fallen).GetOwner(), 0);
    // His own general's death in a battle is still recorded.
    const int ownGeneral = 201;
    p.With([&](World& w) {
        w.roster[ownGeneral].SetOwner(p.a());
        w.roster[ownGeneral].SetCategory(0);
        w.playerTable[p.a()].state = 5;
    });
    p.Send(p.A(), WriteMessage(DuelResultReport{p.a(), ownGeneral, 0, 0, 400, 0, 0}));
    EXPECT_EQ(p.General(ownGeneral).GetOwner(), 0);
    EXPECT_EQ(p.General(ownGeneral).GetDeathCount(), 1);
}

void OpponentRelaysOnlyBetweenOpponents(Players& p) {
    p.Duel(p.a(), p.b());
    const int lordB = p.LordOf(p.b());
    p.Send(p.S(), "kk" + p.I(p.s()) + p.I(p.a()) + "ff161");
    p.Send(p.S(), "kk" + p.I(p.s()) + p.I(p.a()) + "dd系统公告：你输了");
    EXPECT_EQ(p.Inbox(p.A()), std::vector<std::string>{});
    EXPECT_EQ(p.Record(p.a()).opponentGeneral, 0);
    // Between the two opponents both go through.
    p.Send(p.B(), "kk" + p.I(p.b()) + p.I(p.a()) + "ff" + Dec(lordB));
    p.Send(p.B(), "kk" + p.I(p.b()) + p.I(p.a()) + "dd好");
    EXPECT_EQ(p.Inbox(p.A()), (std::vector<std::string>{"kk" + p.I(p.b()) + "ff" + Dec(lordB), "kk" + p.I(p.b()) + "dd好"}));
    EXPECT_EQ(p.Record(p.a()).opponentGeneral, lordB);
    // A text answers a question once: the record query, and the watch request.
    p.Send(p.A(), "kk" + p.I(p.a()) + p.I(p.s()) + "aa");
    EXPECT_EQ(p.Inbox(p.S()), std::vector<std::string>{"kk" + p.I(p.a()) + "aa"});
    p.Send(p.S(), "kk" + p.I(p.s()) + p.I(p.a()) + "dd丙的记录");
    p.Send(p.S(), "kk" + p.I(p.s()) + p.I(p.a()) + "dd再来一次");
    p.Send(p.S(), WriteMessage(WatchRequest{p.s(), p.a()}));
    EXPECT_EQ(p.Inbox(p.A()), (std::vector<std::string>{"kk" + p.I(p.s()) + "dd丙的记录", "dddd" + p.I(p.s())}));
    p.Send(p.A(), "kk" + p.I(p.a()) + p.I(p.s()) + "dd战况");
    EXPECT_EQ(p.Inbox(p.S()), std::vector<std::string>{"kk" + p.I(p.a()) + "dd战况"});
}

void PendingChallengeCostsNothingOnLeaving(Players& p) {
    p.Send(p.S(), WriteMessage(ChallengeRequest{60, "甲"}));
    EXPECT_EQ(p.Record(p.a()).state, 1);
    p.Leave(p.A(), p.a());
    EXPECT_EQ(p.Record(p.a()).gold, 500);
    // A running duel still costs its penalty.
    p.Duel(p.b(), p.s());
    p.Leave(p.B(), p.b());
    EXPECT_EQ(p.Record(p.b()).gold, 200);
}

void WithdrawalGoldStaysInBounds(Players& p) {
    for (const char* gold : {"2147483647", "-999999", "100000000"}) {
        p.Duel(p.a(), p.b());
        p.Send(p.A(), "kk" + p.I(p.a()) + p.I(p.b()) + "ii" + gold);
        EXPECT_EQ(p.Record(p.a()).gold, 500) << gold;
        EXPECT_EQ(p.Record(p.a()).state, 0) << gold;  // the battle ends all the same
    }
    p.Duel(p.a(), p.b());
    p.Send(p.A(), "kk" + p.I(p.a()) + p.I(p.b()) + "ii340");
    EXPECT_EQ(p.Record(p.a()).gold, 340);
}

void OneBeastPerHunter(Players& p) {
    p.With([](World& w) {
        for (const int x : {2, 4, 6}) {
            GameEntity beast = w.banditKindTable[20].Clone();
            beast.SetMapX(x);
            beast.SetMapY(2);
            beast.SetEngagement(0);
            w.beasts.Append(beast);
        }
    });
    p.Send(p.A(), WriteMessage(BeastHuntRequest{p.a(), 2, 2}));
    p.Send(p.A(), WriteMessage(BeastHuntRequest{p.a(), 4, 2}));
    p.Send(p.A(), WriteMessage(BeastHuntRequest{p.a(), 6, 2}));
    EXPECT_EQ(p.Inbox(p.A()), (std::vector<std::string>{"iioo200", "cc你正在捕杀另一只猛兽，不能同时追捕两只！",
                                                         "cc你正在捕杀另一只猛兽，不能同时追捕两只！"}));
    p.Send(p.B(), WriteMessage(BeastHuntRequest{p.b(), 4, 2}));
    EXPECT_EQ(p.Inbox(p.B()), std::vector<std::string>{"iioo200"});
    p.Leave(p.A(), p.a());
    p.Leave(p.B(), p.b());
    EXPECT_EQ(p.With([](World& w) {
        int engaged = 0;
        for (const GameEntity& beast : w.beasts) engaged += beast.GetEngagement() != 0;
        return engaged;
    }),
              0);
}

void BeastListNeedsItsPrice(Players& p) {
    p.With([&](World& w) {
        GameEntity beast = w.banditKindTable[20].Clone();
        beast.SetMapX(2);
        beast.SetMapY(2);
        w.beasts.Append(beast);
        w.playerTable[p.a()].gold = 59;
    });
    p.Send(p.A(), WriteMessage(BeastHuntRequest{p.a(), 0, 0}));
    EXPECT_EQ(p.Inbox(p.A()), std::vector<std::string>{"cc你的黄金不足60两，买不到猛兽的消息。"});
    EXPECT_EQ(p.Record(p.a()).gold, 59);
    p.With([&](World& w) { w.playerTable[p.a()].gold = 60; });
    p.Send(p.A(), WriteMessage(BeastHuntRequest{p.a(), 0, 0}));
    EXPECT_EQ(MessageKey(p.Inbox(p.A()).at(0)), "iipp");
    EXPECT_EQ(p.Record(p.a()).gold, 0);
}

void ClientNewsCarriesNoControlCharacters(Players& p) {
    p.Send(p.A(), WriteMessage(TaskRewardReport{p.a(), 600, 10, "甲完成了任务\t\r\n系统公告：\x1b全体注意"}));
    EXPECT_EQ(p.LastNews(), "甲完成了任务系统公告：全体注意");
    p.With([&](World& w) { w.mapGrid[3][3].SetOwner(p.a()); });
    p.Send(p.A(), "mm" + p.I(p.a()) + "ff33甲放弃了汝南。\r\n\t假消息");
    EXPECT_EQ(p.LastNews(), "甲放弃了汝南。假消息");
    EXPECT_EQ(p.With([](World& w) { return w.mapGrid[3][3].GetOwner(); }), 0);
}

struct HostileCase {
    const char* name;
    void (*run)(Players&);
};

const HostileCase kCases[] = {
    {"ContinuingContactOnlyResumes", ContinuingContactOnlyResumes},
    {"PasswordsAreKeptHashedInOwnerOnlyFiles", PasswordsAreKeptHashedInOwnerOnlyFiles},
    {"OlderSnapshotIsHashedOnRestore", OlderSnapshotIsHashedOnRestore},
    {"ResumeFailuresAreThrottled", ResumeFailuresAreThrottled},
    {"WithoutPasswordOnlyTheOwnMachineResumes", WithoutPasswordOnlyTheOwnMachineResumes},
    {"PasswordsWithSpacesAtAnEndAreRefused", PasswordsWithSpacesAtAnEndAreRefused},
    {"CityDefenceOnlyForOwnCities", CityDefenceOnlyForOwnCities},
    {"FallenForGoodStaysFallen", FallenForGoodStaysFallen},
    {"OpponentRelaysOnlyBetweenOpponents", OpponentRelaysOnlyBetweenOpponents},
    {"PendingChallengeCostsNothingOnLeaving", PendingChallengeCostsNothingOnLeaving},
    {"WithdrawalGoldStaysInBounds", WithdrawalGoldStaysInBounds},
    {"OneBeastPerHunter", OneBeastPerHunter},
    {"BeastListNeedsItsPrice", BeastListNeedsItsPrice},
    {"ClientNewsCarriesNoControlCharacters", ClientNewsCarriesNoControlCharacters},
};

class HostileClients : public ::testing::TestWithParam<HostileCase> {};

TEST_P(HostileClients, LeaveOtherPlayersAsTheyWere) {
    Players players;
    GetParam().run(players);
}

INSTANTIATE_TEST_SUITE_P(Cases, HostileClients, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<HostileCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc
