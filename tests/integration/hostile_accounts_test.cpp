// A stranger with one machine against the server's admission, accounts and fights, speaking
// the real protocol on loopback: each case runs the attack as a client would send it, then
// checks that honest players still get in, keep what is theirs and are not cut off.
#include <arpa/inet.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <map>

#include "core/vocabulary.h"
#include "data/map_grid.h"
#include "platform/text.h"
#include "server/admission/login_waits.h"
#include "server/admission/new_games.h"
#include "server/admission/password_hash.h"
#include "server/courting.h"
#include "server/login_server.h"
#include "server/opponent_timeout.h"
#include "server/periodic_jobs.h"
#include "server/player_reports.h"
#include "server/resume_player.h"
#include "server/server_snapshot.h"

namespace lc {
namespace {

using testing::LoginServer;
using testing::RunUntil;
using testing::WireClient;

const std::string kWrongPassword = "cc密码错误，请重新尝试连接！";
const std::string kTooManyFailures = "cc您的网络地址密码错误次数太多，请十分钟后再试！";
const std::string kNameWaits = "cc此昵称的密码刚刚被输错，请";
const std::string kTooManyNewGames =
    "aa您的网络地址新开的游戏太多了，请一小时后再来！\r\n如果您是以前连接过此服务器，您可以点击‘继续游戏’重连服务器。";
constexpr int64_t kHourMs = 60 * 60'000;

// A client on a loopback address of its own (127.0.0.2, ...): another machine, as the server
// sees it.
class ClientFrom {
public:
    ClientFrom(const char* localAddress, uint16_t port) {
        fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in local{};
        local.sin_family = AF_INET;
        ::inet_pton(AF_INET, localAddress, &local.sin_addr);
        sockaddr_in server{};
        server.sin_family = AF_INET;
        server.sin_port = htons(port);
        server.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        EXPECT_EQ(::bind(fd_, reinterpret_cast<sockaddr*>(&local), sizeof local), 0) << localAddress;
        EXPECT_EQ(::connect(fd_, reinterpret_cast<sockaddr*>(&server), sizeof server), 0);
        ::fcntl(fd_, F_SETFL, O_NONBLOCK);
        EXPECT_EQ(Next(), "bb");
    }
    ~ClientFrom() { ::close(fd_); }
    ClientFrom(const ClientFrom&) = delete;
    ClientFrom& operator=(const ClientFrom&) = delete;

    void Send(const std::string& message) {
        const std::string framed = message + '\0';
        EXPECT_EQ(::send(fd_, framed.data(), framed.size(), MSG_NOSIGNAL), static_cast<ssize_t>(framed.size()));
    }
    // The next whole message, waiting for it while the server runs; "" when none came.
    std::string Next() {
        std::string message;
        RunUntil([&] {
            char buffer[4096];
            for (ssize_t got; (got = ::recv(fd_, buffer, sizeof buffer, 0)) > 0;) pending_.append(buffer, got);
            const size_t end = pending_.find('\0');
            if (end == std::string::npos) return false;
            message = pending_.substr(0, end);
            pending_.erase(0, end + 1);
            return true;
        });
        return message;
    }

private:
    int fd_ = -1;
    std::string pending_;
};

// A server for 15 players; players join it from 127.0.0.1 unless a case says otherwise.
class HostileAccounts : public ::testing::Test {
protected:
    HostileAccounts() { FillVocabulary(server.game.world); }

    // A new game up to the lord, on a machine of its own; the client.
    WireClient& Join(const std::string& nickname) {
        WireClient& client = server.Connect();
        index[nickname] = server.NewPlayer(client, nickname, "DISK-" + nickname);
        return client;
    }
    // Waits until the server has handled everything the client sent.
    static void Handled(WireClient& client) { EXPECT_FALSE(LoginServer::Sync(client).empty()); }
    // Everything the client has been sent so far.
    static std::vector<std::string> Inbox(WireClient& client) {
        Handled(client);
        std::vector<std::string> messages(client.inbox.begin(), client.inbox.end());
        client.inbox.clear();
        return messages;
    }
    void Leave(WireClient& client, int player) {
        client.control->Close();
        EXPECT_TRUE(RunUntil([&] { return server.Record(player).clientAddress.empty(); }));
    }
    std::string Resume(const std::string& identity, const std::string& nickname, const std::string& password) {
        return server.ResumeOn(server.Connect(), identity, nickname, password);
    }
    void SetPassword(WireClient& client, int player, const std::string& password, const std::string& answer) {
        client.Send(WriteMessage(SetPasswordReport{player, password}));
        EXPECT_EQ(client.Next(), answer) << password;
    }

    template <class F>
    auto With(F&& f) {
        return server.WithWorld(std::forward<F>(f));
    }
    GameEntity General(int id) { return server.General(id); }
    int LordOf(int player) { return server.LordOf(player); }
    // Ordinary generals of the roster, given to the player as if he had recruited them.
    std::vector<int> GiveGenerals(int player, std::vector<int> ids) {
        With([&](World& w) {
            for (const int id : ids) {
                w.roster[id].SetOwner(player);
                w.roster[id].SetCategory(0);
                w.roster[id].SetMapX(0);
                w.roster[id].SetMapY(0);
            }
        });
        return ids;
    }
    void StandAt(int player, int x, int y) {
        With([&](World& w) {
            w.playerTable[player].mapX = x;
            w.playerTable[player].mapY = y;
        });
    }

    LoginServer server{15};
    std::map<std::string, int> index;
};

// ---- accounts ----

// Guesses at a password: each wrong one makes the next try at that name wait a little longer,
// from wherever in the network it comes; one machine fails five times in ten minutes (a try that comes before
// the name's wait is over is one of them) and then waits. Another machine with the right
// password comes in.
TEST_F(HostileAccounts, GuessingAPasswordIsSlowFromEverywhere) {
    WireClient& owner = Join("甲");
    SetPassword(owner, index["甲"], "right1", "cc密码设置成功！");
    Leave(owner, index["甲"]);
    EXPECT_EQ(Resume("DISK-X", "甲", "wrong1"), kWrongPassword);
    EXPECT_EQ(Resume("DISK-X", "甲", "wrong2"), kNameWaits + "2秒后再试！");
    ClientFrom elsewhere("127.0.0.3", server.host.server->Port());
    EXPECT_EQ(server.ResumeOn(elsewhere, "DISK-Y", "甲", "wrong2"), kNameWaits + "2秒后再试！");
    for (int guess = 2; guess <= 4; ++guess) {
        server.host.clock.AdvanceMs(30'000);
        EXPECT_EQ(Resume("DISK-X", "甲", "wrong" + Dec(guess)), kWrongPassword);
    }
    server.host.clock.AdvanceMs(30'000);
    EXPECT_EQ(Resume("DISK-X", "甲", "right1"), kTooManyFailures);  // 127.0.0.1 has failed five times
    ClientFrom third("127.0.0.4", server.host.server->Port());
    EXPECT_EQ(MessageKey(server.ResumeOn(third, "DISK-Z", "甲", "right1")), "iiff");
}

// Guesses at names that do not exist make 127.0.0.1 wait; the owner there still gets in.
TEST_F(HostileAccounts, TheOwnersMachineNeverWaits) {
    WireClient& owner = Join("甲");
    SetPassword(owner, index["甲"], "right1", "cc密码设置成功！");
    Leave(owner, index["甲"]);
    for (int guess = 1; guess <= 5; ++guess) Resume("DISK-X", "无人" + Dec(guess), "x");
    EXPECT_EQ(Resume("DISK-X", "甲", "right1"), kTooManyFailures);
    EXPECT_EQ(Resume("DISK-X", "甲", "wrong"), kTooManyFailures);
    EXPECT_EQ(MessageKey(Resume("DISK-甲", "甲", "right1")), "iiff");
}

// Failures from a great many machines fill the table: it forgets its oldest, and nobody is kept
// out for it being full.
TEST_F(HostileAccounts, AFullTableOfFailuresKeepsNobodyOut) {
    WireClient& owner = Join("甲");
    SetPassword(owner, index["甲"], "right1", "cc密码设置成功！");
    Leave(owner, index["甲"]);
    With([&](World& w) {
        const int64_t now = server.host.clock.SteadyMs();
        for (size_t k = 0; k < kResumeFailureLimit.maxKeys; ++k)
            w.serverState.loginFailures.Count(kResumeFailureLimit, "10.0." + Dec(k / 256) + "." + Dec(k % 256), now);
    });
    EXPECT_EQ(MessageKey(Resume("DISK-X", "甲", "right1")), "iiff");
}

// "同名 " beside "同名": refused at registration, and a snapshot that holds both (as an older
// server wrote it) brings back one 同名, the player who registered the bare name.
TEST_F(HostileAccounts, ASpaceAtTheEndMakesNoSecondName) {
    WireClient& attacker = Join("别名");
    WireClient& victim = Join("同名");
    const int a = index["别名"], v = index["同名"];
    SetPassword(victim, v, "right1", "cc密码设置成功！");
    WireClient& another = server.Connect();
    server.Identify(another, 1, "DISK-ANOTHER");
    for (const char* name : {"同名 ", " 同名", "新名 "}) {
        another.Send(WriteMessage(NicknameRegistration{name}));
        EXPECT_EQ(another.Next(), "ddname") << name;
    }

    With([&](World& w) {
        w.playerTable[a].nickname = "同名 ";
        w.playerTable[a].password = HashPassword("evil1");
    });
    Leave(attacker, a);
    Leave(victim, v);
    ASSERT_TRUE(SaveServerState(server.game, "ini"));
    With([](World& w) {
        w.playerTable = Array1<PlayerRecord>();
        for (GameEntity& g : w.roster) g.SetOwner(0);
    });
    const RestoreResult restored = RestoreServerState(server.game);
    ASSERT_EQ(restored.status, RestoreStatus::Restored);
    EXPECT_EQ(restored.skipped, 1);
    EXPECT_EQ(Resume("DISK-X", "同名", "evil1"), kWrongPassword);
    server.host.clock.AdvanceMs(2000);  // the wait a wrong password sets
    EXPECT_EQ(MessageKey(Resume("DISK-X", "同名", "right1")), "iiff");
}

// ---- admission ----

// Made-up machine identities, the own lord reported fallen, and off again at once: one machine
// cannot use the lords up. A lord is carried off, never killed; a game left unplayed gives its
// lord back five minutes later; new games from one address are bounded within an hour.
TEST_F(HostileAccounts, OneMachineCannotUseUpTheLords) {
    server.host.platform.settings.newGamesPerHour = Settings{}.newGamesPerHour;
    const std::string noLord = "aa由于该战场暂时没有可以选用的主公人物，因此服务器拒绝您的连接申请。";
    int admitted = 0, waits = 0;
    std::string refusal;
    for (int round = 1; round <= 300 && refusal.empty(); ++round) {
        SCOPED_TRACE(round);
        WireClient& attacker = server.Connect();
        attacker.Send(LoginServer::Identification(1, "FAKE-" + Dec(round)));
        const std::string answer = attacker.Next();
        const auto assigned = ReadMessage<IndexAssigned>(answer);
        if (answer == noLord) {
            // Every lord is taken: five minutes on, the games he left unplayed give theirs back.
            ++waits;
            With([](World& w) { w.gameClock += kAbandonedAfterTicks; });
            ProbeClients(server.game);
            continue;
        }
        if (!assigned) {
            refusal = answer;
            break;
        }
        const int player = assigned->playerIndex;
        attacker.Send(WriteMessage(NicknameRegistration{"替身" + Dec(round)}));
        const std::string named = attacker.Next();
        if (MessageKey(named) != "iigg") {
            refusal = named;
            break;
        }
        ++admitted;
        const int lord = LordOf(player);
        // Fallen as he stands: no battle, no fall.
        attacker.Send(WriteMessage(DuelResultReport{player, lord, 0, 0, 500, 0, 0}));
        Handled(attacker);
        EXPECT_EQ(General(lord).GetOwner(), player);
        // In a task battle of his own saying: a lord is carried off, not killed.
        attacker.Send(WriteMessage(StanceReport{player, 5}));
        attacker.Send(WriteMessage(DuelResultReport{player, lord, 0, 0, 500, 0, 0}));
        Handled(attacker);
        EXPECT_EQ(General(lord).GetOwner(), player);
        EXPECT_EQ(General(lord).GetHp(), 1);
        Leave(attacker, player);
    }
    EXPECT_EQ(admitted, Settings{}.newGamesPerHour);
    EXPECT_EQ(waits, 2);
    EXPECT_EQ(refusal, kTooManyNewGames);

    // A newcomer on another machine gets the lord that is left.
    ClientFrom honest("127.0.0.2", server.host.server->Port());
    honest.Send(LoginServer::Identification(1, "DISK-HONEST"));
    EXPECT_EQ(MessageKey(honest.Next()), "iidd");
    honest.Send(WriteMessage(NicknameRegistration{"新人"}));
    EXPECT_EQ(MessageKey(honest.Next()), "iigg");
    // An hour later, and once his last games have given their lords back, the first machine may
    // start a new game again.
    server.host.clock.AdvanceMs(kHourMs);
    With([](World& w) { w.gameClock += kAbandonedAfterTicks; });
    ProbeClients(server.game);
    WireClient& later = server.Connect();
    EXPECT_NE(server.NewPlayer(later, "后来者", "DISK-LATER"), 0);
}

// ---- reports ----

TEST_F(HostileAccounts, PasswordsAreSetByPlayersOnlyAndNotInAStream) {
    // A continuing contact that never resumed has nothing to protect: nothing is hashed or said.
    WireClient& stranger = server.Connect();
    const int placeholder = server.Identify(stranger, 2, "DISK-X");
    for (int i = 0; i < 3; ++i) stranger.Send(WriteMessage(SetPasswordReport{placeholder, "abcd1"}));
    EXPECT_EQ(Inbox(stranger), std::vector<std::string>{});
    EXPECT_EQ(server.Record(placeholder).password, "");

    WireClient& player = Join("甲");
    const int p = index["甲"];
    for (const char* password : {"abc1", "abc2", "abc3"}) SetPassword(player, p, password, "cc密码设置成功！");
    SetPassword(player, p, "abc4", "cc密码设置失败：设置得太频繁了，请一分钟后再试！");
    EXPECT_TRUE(PasswordMatches(server.Record(p).password, "abc3"));
    server.host.clock.AdvanceMs(60'000);
    SetPassword(player, p, "abc5", "cc密码设置成功！");
}

// A million courting attempts at an absent player: only a few a minute are taken, and he
// finds only the newest events when he comes back.
TEST_F(HostileAccounts, CourtingAnAbsentPlayerCannotFloodHim) {
    WireClient& suitor = Join("甲");
    WireClient& absent = Join("乙");
    const int s = index["甲"], o = index["乙"];
    const int courtier = LordOf(s);
    const int courted = GiveGenerals(o, {200})[0];
    With([&](World& w) {
        w.roster[courtier].SetPrestige(0);  // he never wins anyone over
        w.roster[courted].SetLoyalty(100);
        w.gameClock += 7201;  // past the new-player protection
    });
    Leave(absent, o);
    constexpr int kAttempts = 200;
    for (int i = 0; i < kAttempts; ++i) suitor.Send(WriteMessage(CourtingRequest{s, courtier, courted}));
    const std::vector<std::string> answers = Inbox(suitor);
    const std::string tooOften = "cc你拢络得太频繁了，请一分钟后再试！";
    EXPECT_EQ(answers.size(), static_cast<size_t>(kAttempts));
    EXPECT_EQ(std::count(answers.begin(), answers.end(), tooOften), kAttempts - kCourtingLimit.most);
    EXPECT_LE(server.Record(o).offlineEvents.Count(), 20);
    server.host.clock.AdvanceMs(60'000);
    suitor.Send(WriteMessage(CourtingRequest{s, courtier, courted}));
    EXPECT_NE(suitor.Next(), tooOften);
}

// ---- fights ----

// "qq" says the sender waited in vain for his opponent: the opponent is cut off (and pays for
// leaving) only when the server itself has heard nothing from him in the duel for 45 seconds.
TEST_F(HostileAccounts, AnOpponentIsCutOffOnlyAfterTheServerHeardHimSilent) {
    WireClient& a = Join("甲");
    WireClient& b = Join("乙");
    const int ia = index["甲"], ib = index["乙"];
    auto duel = [&] {
        a.Send(WriteMessage(ChallengeRequest{60, "乙"}));
        EXPECT_EQ(MessageKey(b.Next()), "hh");
        b.Send(WriteMessage(ChallengeAccept{"甲"}));
        EXPECT_EQ(MessageKey(b.Next()), "iiee");
        EXPECT_EQ(MessageKey(a.Next()), "iiee");
    };
    auto timeOut = [&] {
        a.Send(WriteMessage(OpponentTimeout{ia, ib}));
        Handled(a);
    };
    // At once: 乙 stays, pays nothing, and his duel ends as when an opponent goes.
    duel();
    timeOut();
    EXPECT_EQ(Inbox(b), std::vector<std::string>{"ddoff"});
    EXPECT_EQ(server.Record(ib).state, 0);
    EXPECT_EQ(server.Record(ib).gold, 500);
    // 乙 sends his general out half a minute in; half a minute later he has been quiet for 30 s.
    duel();
    server.host.clock.AdvanceMs(30'000);
    b.Send(WriteMessage(FieldGeneral{ib, ia, LordOf(ib)}));
    EXPECT_EQ(a.Next(), "kk" + Fixed(ib, 6) + "ff" + Dec(LordOf(ib)));
    server.host.clock.AdvanceMs(30'000);
    timeOut();
    EXPECT_EQ(Inbox(b), std::vector<std::string>{"ddoff"});
    // Silent for the whole wait: cut off, and he pays for leaving the duel.
    duel();
    server.host.clock.AdvanceMs(kDuelSilenceMs);
    timeOut();
    EXPECT_TRUE(b.WaitClosed());
    EXPECT_TRUE(RunUntil([&] { return server.Record(ib).clientAddress.empty(); }));
    EXPECT_EQ(server.Record(ib).gold, 200);
}

// A city lost keeps the garrison of its former owner; its walls are still the new owner's.
TEST_F(HostileAccounts, TheWallsOfALostCityAreItsNewOwners) {
    WireClient& former = Join("甲");
    WireClient& owner = Join("乙");
    const int f = index["甲"], o = index["乙"];
    const int guard = GiveGenerals(f, {120})[0];
    With([&](World& w) {
        w.mapGrid[3][3].SetOwner(o);
        w.mapGrid[3][3].SetDefence(300);
        w.roster[guard].SetMapX(3);
        w.roster[guard].SetMapY(3);
    });
    former.Send(WriteMessage(CityDefenceReport{f, 3, 3, 0, 400}));
    Handled(former);
    EXPECT_EQ(With([](World& w) { return w.mapGrid[3][3].GetDefence(); }), 300);
    EXPECT_EQ(server.Record(f).gold, 500);
    owner.Send(WriteMessage(CityDefenceReport{o, 3, 3, 310, 490}));
    Handled(owner);
    EXPECT_EQ(With([](World& w) { return w.mapGrid[3][3].GetDefence(); }), 310);
}

// A continuing contact that never resumed holds no beast and challenges nobody.
TEST_F(HostileAccounts, ABareConnectionNeitherHuntsNorChallenges) {
    WireClient& player = Join("甲");
    With([](World& w) {
        GameEntity beast = w.banditKindTable[20].Clone();
        beast.SetMapX(2);
        beast.SetMapY(2);
        beast.SetEngagement(0);
        w.beasts.Append(beast);
    });
    WireClient& stranger = server.Connect();
    const int placeholder = server.Identify(stranger, 2, "DISK-X");
    stranger.Send(WriteMessage(BeastHuntRequest{placeholder, 2, 2}));
    stranger.Send(WriteMessage(BeastHuntRequest{placeholder, 0, 0}));
    stranger.Send(WriteMessage(ChallengeRequest{60, "甲"}));
    EXPECT_EQ(Inbox(stranger), std::vector<std::string>{"aa没有找到对方！"});
    EXPECT_EQ(With([](World& w) { return w.beasts[1].GetEngagement(); }), 0);
    EXPECT_EQ(server.Record(index["甲"]).state, 0);
    EXPECT_EQ(Inbox(player), std::vector<std::string>{});
    // The player in the game hunts it.
    player.Send(WriteMessage(BeastHuntRequest{index["甲"], 2, 2}));
    EXPECT_EQ(Inbox(player), std::vector<std::string>{"iioo200"});
}

// Occupations and attacks are made where the player stands, on cities, with the generals the
// rules allow.
TEST_F(HostileAccounts, CitiesAreTakenAndStormedOnlyWhereThePlayerStands) {
    WireClient& a = Join("甲");
    WireClient& b = Join("乙");
    const int ia = index["甲"], ib = index["乙"];
    const int lord = LordOf(ia);
    const std::vector<int> garrison = GiveGenerals(ia, {101, 102, 103});
    const int attackerGeneral = GiveGenerals(ia, {104})[0];
    const int defender = GiveGenerals(ib, {110})[0];
    std::string ids;
    for (const int id : garrison) ids += Fixed(id, 3);
    With([&](World& w) {
        w.playerTable[ia].gold = 5000;
        w.mapGrid[6][4].SetOwner(ib);
        w.roster[defender].SetMapX(6);
        w.roster[defender].SetMapY(4);
        w.roster[attackerGeneral].SetHp(100);
    });
    // From (1, 6): a city seven steps away, and one of 乙's; standing on a corner, the corner.
    StandAt(ia, 1, 6);
    a.Send(WriteMessage(CityOwnershipReport{ia, 5, 3, ids}));
    a.Send(WriteMessage(CityAttackRequest{ia, 6, 4, attackerGeneral}));
    StandAt(ia, 1, 1);
    Handled(a);
    a.Send(WriteMessage(CityOwnershipReport{ia, 1, 1, ids}));
    EXPECT_EQ(Inbox(a), std::vector<std::string>{});
    EXPECT_EQ(Inbox(b), std::vector<std::string>{});
    With([&](World& w) {
        EXPECT_EQ(w.mapGrid[5][3].GetOwner(), 0);
        EXPECT_EQ(w.mapGrid[1][1].GetOwner(), 0);
        EXPECT_EQ(w.playerTable[ia].gold, 5000);
        EXPECT_EQ(w.roster[garrison[0]].GetMapX(), 0);
    });
    // With the lord in the garrison, from the city itself: refused too.
    StandAt(ia, 5, 3);
    a.Send(WriteMessage(CityOwnershipReport{ia, 5, 3, Fixed(lord, 3) + ids.substr(3)}));
    EXPECT_EQ(Inbox(a), std::vector<std::string>{});
    // The honest road: occupy where he stands, attack the city he stands before.
    a.Send(WriteMessage(CityOwnershipReport{ia, 5, 3, ids}));
    EXPECT_EQ(Inbox(a), std::vector<std::string>{"iihh53" + ids});
    StandAt(ia, 6, 4);
    a.Send(WriteMessage(CityAttackRequest{ia, 6, 4, attackerGeneral}));
    EXPECT_EQ(MessageKey(Inbox(a).at(0)), "iiee");
}

// ---- gold and leaving ----

TEST_F(HostileAccounts, TollsAndTaxesStopAtTheGoldBound) {
    WireClient& mover = Join("甲");
    Join("乙");
    const int im = index["甲"], io = index["乙"];
    With([&](World& w) {
        MapCell& city = w.mapGrid[3][3];
        city.SetOwner(io);
        city.SetDefence(kTollDefence);
        city.SetToll(90);
        w.playerTable[io].gold = kMaxAmount - 10;
    });
    mover.Send(WriteMessage(MoveRequest{im, 3, 3, 0, 200}));
    EXPECT_EQ(MessageKey(mover.Next()), "ss");
    EXPECT_EQ(server.Record(io).gold, kMaxAmount);
    EXPECT_EQ(server.Record(im).gold, 410);
    CollectTaxes(server.game);
    EXPECT_EQ(server.Record(io).gold, kMaxAmount);
}

// A player who reports his game over while the server still counts generals and cities as his
// leaves them free at once, not locked in a blank record.
TEST_F(HostileAccounts, AGameOverFreesWhatThePlayerHeld) {
    WireClient& player = Join("甲");
    const int p = index["甲"];
    const int lord = LordOf(p);
    const int guard = GiveGenerals(p, {150})[0];
    With([&](World& w) {
        w.mapGrid[3][3].SetOwner(p);
        w.roster[guard].SetMapX(3);
        w.roster[guard].SetMapY(3);
    });
    player.Send(WriteMessage(GameOverReport{p, std::nullopt}));
    EXPECT_TRUE(player.WaitClosed());
    With([&](World& w) {
        EXPECT_EQ(w.roster[lord].GetOwner(), 0);
        EXPECT_EQ(w.roster[guard].GetOwner(), 0);
        EXPECT_EQ(w.roster[guard].GetMapX(), 0);
        EXPECT_EQ(w.mapGrid[3][3].GetOwner(), 0);
    });
}

}  // namespace
}  // namespace lc
