// Strangers from many machines against the server's admission, connections, resumes and lords,
// over real loopback TCP with the limits a host gets by default: each case runs the attack as
// a client would send it, then checks that honest players still get in, keep what is theirs
// and are not cut off.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <thread>

#include "game_roads.h"
#include "server/admission/login_waits.h"
#include "server/admission/new_games.h"
#include "server/periodic_jobs.h"
#include "server/player_reports.h"
#include "server/resume_player.h"
#include "server/server_logs.h"
#include "server/server_snapshot.h"
#include "strangers.h"

namespace lc {
namespace {

using testing::MachineOf;
using testing::RawPeer;
using testing::RunUntil;

std::string I(int index) { return Fixed(index, 6); }

const std::string kWrongPassword = "cc密码错误，请重新尝试连接！";
const std::string kAddressWaits = "cc您的网络地址密码错误次数太多，请十分钟后再试！";
const std::string kNameWaitsPrefix = "cc此昵称的密码刚刚被输错，请";

// 22 machines with 8 connections each: as many as a server holds.
constexpr int kMachines = 22;
constexpr int kEach = 8;

class HostileStrangers : public testing::Strangers {
protected:
    HostileStrangers() : Strangers(15) {}

    // Two players who have started a duel against each other.
    void Duel(RawPeer& challenger, RawPeer& target, const std::string& challengerName, const std::string& targetName) {
        challenger.Send(WriteMessage(ChallengeRequest{60, targetName}));
        EXPECT_EQ(MessageKey(target.Next()), "hh");
        target.Send(WriteMessage(ChallengeAccept{challengerName}));
        EXPECT_EQ(MessageKey(target.Next()), "iiee");
        EXPECT_EQ(MessageKey(challenger.Next()), "iiee");
    }
};

// ---- lords ----

// Two new games of one stranger duel each other, and each tells the other that its own lord has
// fallen, killed or captured; in a task battle of his own saying, his lord falls too. A lord is
// carried off by his troops, never killed or taken: nothing of it reaches the peer, every lord
// stays his game's, alive, also after a restart.
TEST_F(HostileStrangers, NoLordIsKilledByHisOwnPlayer) {
    struct Game {
        std::unique_ptr<RawPeer> peer;
        std::string name;
        int index = 0, lord = 0;
    };
    std::vector<int> lords;
    for (int machine = 0; machine < 6; ++machine) {
        SCOPED_TRACE(machine);
        Game games[2];
        for (int k = 0; k < 2; ++k) {
            games[k].peer = Connect(MachineOf(3, machine));
            ASSERT_TRUE(games[k].peer);
            games[k].name = (k == 0 ? "甲" : "乙") + Dec(machine);
            games[k].index = NewGame(*games[k].peer, games[k].name);
            ASSERT_NE(games[k].index, 0);
            games[k].lord = LordOf(games[k].index);
            lords.push_back(games[k].lord);
        }
        Duel(*games[0].peer, *games[1].peer, games[0].name, games[1].name);
        for (int k = 0; k < 2; ++k) {
            Game& me = games[k];
            Game& other = games[1 - k];
            for (const int outcome : {-me.lord, me.lord})
                me.peer->Send("kk" + I(me.index) + I(other.index) + "hh" + Dec(outcome));
            EXPECT_EQ(Inbox(*me.peer), std::vector<std::string>{});
            EXPECT_EQ(Inbox(*other.peer), std::vector<std::string>{});
            me.peer->Send(WriteMessage(StanceReport{me.index, 5}));
            me.peer->Send(WriteMessage(DuelResultReport{me.index, me.lord, 0, 0, 500, 0, 0}));
            EXPECT_EQ(Inbox(*me.peer), std::vector<std::string>{});
        }
        for (const Game& g : games) {
            EXPECT_EQ(General(g.lord).GetOwner(), g.index);
            EXPECT_GE(General(g.lord).GetHp(), 1);
            EXPECT_EQ(General(g.lord).GetDeathCount(), 0);
        }
    }
    // A newcomer on a machine of his own is given one of the lords left.
    auto newcomer = Connect(MachineOf(4, 0));
    ASSERT_TRUE(newcomer);
    EXPECT_NE(NewGame(*newcomer, "新人"), 0);

    // The snapshot brings every lord back alive.
    ASSERT_TRUE(SaveServerState(server.game, "ini"));
    ASSERT_EQ(RestoreServerState(server.game).status, RestoreStatus::Restored);
    for (const int lord : lords) EXPECT_GE(General(lord).GetHp(), 1) << lord;
}

// ---- connections ----

// 22 machines hold 8 connections each, every one the server takes, and open another as soon
// as one is closed: half of them idle after their first message, half sending it a byte at a
// time. Every honest newcomer is let in at once, never turned away, and plays.
TEST_F(HostileStrangers, HeldConnectionsMakeRoomForEveryNewcomer) {
    std::atomic<bool> stop{false};
    std::atomic<long> opened{0};
    const std::string contact = testing::LoginServer::Identification(2, "") + '\0';
    std::vector<std::thread> holders;
    for (int m = 0; m < kMachines; ++m) {
        for (int k = 0; k < kEach; ++k) {
            holders.emplace_back([&, m, k] {
                while (!stop) {
                    RawPeer held(Port(), MachineOf(3, m), 4096);
                    ++opened;
                    // Its first message whole, or a byte every few milliseconds; then nothing. The
                    // moment it is closed, another.
                    const size_t step = k % 2 == 0 ? contact.size() : 1;
                    for (size_t sent = 0, tick = 0; !stop && !held.Ended(); ++tick) {
                        if (sent < contact.size() && tick % 20 == 0) {
                            held.SendBytes(contact.substr(sent, step));
                            sent += step;
                        }
                        std::this_thread::sleep_for(std::chrono::microseconds(100));
                    }
                }
            });
        }
    }
    ASSERT_TRUE(RunUntil([&] { return server.host.server->ConnectionCount() >= kMachines * kEach; }));
    // 75 newcomers: the first 15 start the games the server has lords for, the others are
    // returning players whose contact is taken in.
    std::vector<std::unique_ptr<RawPeer>> players;
    for (int i = 0; i < 75; ++i) {
        SCOPED_TRACE(i);
        std::string greeting;
        auto newcomer = Connect(MachineOf(4, i), 0, &greeting);
        ASSERT_TRUE(newcomer) << greeting;
        if (i < 15) {
            EXPECT_NE(NewGame(*newcomer, "玩家" + Dec(i)), 0);
            players.push_back(std::move(newcomer));
        } else {
            EXPECT_NE(Identify(*newcomer, 2, "DISK-" + Dec(i)), 0);
        }
    }
    stop = true;
    for (std::thread& t : holders) t.join();
    EXPECT_GT(opened.load(), kMachines * kEach);
    for (auto& player : players) EXPECT_EQ(player->Sync(), "aa出错！");
}

// A newcomer turned away at accept (here: every connection his address may hold belongs to a
// player) is told why, and his program shows it.
TEST_F(HostileStrangers, ARefusalAtAcceptIsToldAndShown) {
    TcpServerControl::Limits limits = server.host.server->GetLimits();
    limits.maxConnectionsPerAddress = 1;
    server.host.server->SetLimits(limits);
    auto first = Connect("127.0.0.1");
    ASSERT_NE(NewGame(*first, "先来"), 0);
    testing::Instance second(testing::OnPort(Port()));
    ASSERT_TRUE(second.headless.window.PressKey(Control::DisplayBox, vk::kReturn));  // past the welcome screen
    second.headless.dialogs.QueueText("后到");
    second.headless.dialogs.QueueText("127.0.0.1");
    second.headless.dialogs.QueueButton(DialogButton::Ok);  // the box that tells him
    ASSERT_TRUE(second.headless.window.ChooseMenu("新游戏_首次连接服务器(&N)"));
    const auto& shown = second.headless.dialogs.History();
    ASSERT_TRUE(RunUntil([&] { return !shown.empty() && shown.back().kind == ScriptedDialogs::Kind::Message; }));
    EXPECT_EQ(shown.back().text, "您的网络地址已有太多连线，请稍后再试！");
    EXPECT_EQ(first->Sync(), "aa出错！");
}

// ---- attempt tables ----

// A failed resume from each of more addresses than the table of failures tracks: it forgets
// the oldest, and an owner with the right password comes in from any machine.
TEST_F(HostileStrangers, AFullTableOfFailuresShutsNobodyOut) {
    LeftWithPassword(MachineOf(4, 0), "甲", "right1");
    const int addresses = static_cast<int>(kResumeFailureLimit.maxKeys) + 4;
    for (int m = 0; m < addresses; ++m) {
        auto stranger = Connect(MachineOf(5, m));
        ASSERT_TRUE(stranger);
        ASSERT_EQ(Resume(*stranger, "DISK-X", "无名" + Dec(m % 100), "x"), "cc没有找到这个昵称，或者此昵称已经被人占用！请重新尝试连接。");
    }
    auto elsewhere = Connect(MachineOf(6, 0));
    EXPECT_EQ(MessageKey(Resume(*elsewhere, "DISK-ELSEWHERE", "甲", "right1")), "iiff");
}

// A new-game contact that never takes a name, from each of more addresses than the table of new
// games tracks: each is counted as it arrives, the table forgets the oldest and grows no
// further, and a newcomer gets his lord.
TEST_F(HostileStrangers, ContactsWithoutALordFillNoMoreThanTheTable) {
    const size_t tracked = AttemptLimit{}.maxKeys;
    const int addresses = static_cast<int>(tracked) + 4;
    for (int m = 0; m < addresses; ++m) {
        auto stranger = Connect(MachineOf(5, m));
        ASSERT_TRUE(stranger);
        ASSERT_NE(Identify(*stranger, 1, "FAKE-" + Dec(m)), 0);
    }
    EXPECT_EQ(With([](World& w) { return w.serverState.newGames.KeyCount(); }), tracked);
    auto newcomer = Connect(MachineOf(6, 0));
    EXPECT_NE(NewGame(*newcomer, "新人"), 0);
}

// ---- passwords ----

// Wrong guesses at a name, from any machine of a network and again and again, make the next
// guess from there wait a few seconds, longer after each but never past half a minute: the
// owner, on any machine of that network, comes in after that wait at most. Each machine keeps its own limit of five failures in ten minutes.
TEST_F(HostileStrangers, GuessesAtANameNeverKeepItsOwnerOutForLong) {
    LeftWithPassword(MachineOf(4, 0), "甲", "right1");
    auto guess = [&](int machine, const std::string& password, const std::string& name = "甲") {
        auto peer = Connect(MachineOf(5, machine));
        return Resume(*peer, "DISK-" + Dec(machine), name, password);
    };
    auto waitOf = [](const std::string& answer) {
        if (!answer.starts_with(kNameWaitsPrefix)) return -1;
        return std::stoi(answer.substr(kNameWaitsPrefix.size()));
    };
    std::vector<int> waits;
    for (int k = 0; k < 12; ++k) {
        EXPECT_EQ(guess(k, "wrong" + Dec(k)), kWrongPassword) << k;
        const int wait = waitOf(guess(100 + k, "wrong"));
        waits.push_back(wait);
        EXPECT_GE(wait, 1) << k;
        EXPECT_LE(wait, 30) << k;
        server.host.clock.AdvanceMs(wait * 1000);
    }
    EXPECT_EQ(waits.front(), 2);
    EXPECT_EQ(waits.back(), 30);
    EXPECT_TRUE(std::is_sorted(waits.begin(), waits.end()));
    // The owner, on a machine of his own, waits like anyone, and no longer.
    EXPECT_EQ(guess(200, "wrong"), kWrongPassword);
    const int wait = waitOf(guess(201, "right1"));
    EXPECT_LE(wait, 30);
    server.host.clock.AdvanceMs(wait * 1000);
    EXPECT_EQ(MessageKey(guess(202, "right1")), "iiff");

    // One machine: five failures in ten minutes, then it waits, whatever name it tries.
    for (int k = 0; k < 5; ++k)
        EXPECT_EQ(guess(300, "x", "无名" + Dec(k)), "cc没有找到这个昵称，或者此昵称已经被人占用！请重新尝试连接。");
    EXPECT_EQ(guess(300, "x", "无名"), kAddressWaits);
    server.host.clock.AdvanceMs(10 * 60'000);
    EXPECT_NE(guess(300, "x", "无名"), kAddressWaits);
}

// A general killed in a duel is counted dead once, when the relay carries his fall; his player's
// reports of it, however many, add nothing.
TEST_F(HostileStrangers, AFallIsCountedOnce) {
    auto a = Connect(MachineOf(3, 0));
    auto b = Connect(MachineOf(3, 1));
    ASSERT_TRUE(a && b);
    const int ia = NewGame(*a, "甲");
    const int ib = NewGame(*b, "乙");
    const int general = 150;
    With([&](World& w) {
        w.roster[general].SetOwner(ia);
        w.roster[general].SetCategory(0);
        w.roster[general].SetLevel(4);
        w.roster[general].SetDeathCount(0);
        return 0;
    });
    Duel(*a, *b, "甲", "乙");
    a->Send(WriteMessage(GeneralFallen{ia, ib, -general}));
    EXPECT_EQ(b->Next(), "kk" + I(ia) + "hh-" + Dec(general));
    EXPECT_EQ(a->Next(), "ddbb-" + Dec(general));
    for (int k = 0; k < 100; ++k) a->Send(WriteMessage(DuelResultReport{ia, general, 0, 0, 400, 0, 0}));
    EXPECT_EQ(Inbox(*a), std::vector<std::string>{});
    EXPECT_EQ(General(general).GetDeathCount(), 1);
    EXPECT_EQ(General(general).GetOwner(), 0);
    EXPECT_EQ(Record(ia).gold, 400);
}

// ---- challenges ----

// A stranger challenges a newcomer whose program turns every strong challenger away at once,
// again and again: only a few prompts reach him. Later the stranger may challenge again.
TEST_F(HostileStrangers, ChallengesAreRateLimitedPerSender) {
    auto stranger = Connect(MachineOf(3, 0));
    auto newcomer = Connect(MachineOf(3, 1));
    ASSERT_TRUE(stranger && newcomer);
    const int s = NewGame(*stranger, "挑战者");
    const int n = NewGame(*newcomer, "新人");
    ASSERT_TRUE(s && n);
    const std::string refusal = WriteMessage(ChallengeRefusal{n, "挑战者"});
    auto challengeAndRefuse = [&](int times) {
        int prompts = 0;
        for (int k = 0; k < times; ++k) {
            stranger->Send(WriteMessage(ChallengeRequest{60, "新人"}));
            stranger->Sync();
            newcomer->Send("gg\x01\x01");
            for (std::string m = newcomer->Next(); !m.empty() && m != "aa出错！"; m = newcomer->Next()) {
                if (MessageKey(m) != "hh") continue;
                ++prompts;
                newcomer->Send(refusal);
            }
            // The refusal is handled before the next challenge comes.
            newcomer->Sync();
        }
        return prompts;
    };
    const int prompts = challengeAndRefuse(100);
    EXPECT_GE(prompts, 3);
    EXPECT_LE(prompts, 12);
    EXPECT_EQ(Record(n).state, 0);
    server.host.clock.AdvanceMs(10 * 60'000);
    EXPECT_EQ(challengeAndRefuse(3), 3);
}

// A player challenges another and quits before the answer: the other is free again, for other
// challenges and for public chat.
TEST_F(HostileStrangers, AQuittingChallengersChallengeIsCleared) {
    auto quitter = Connect(MachineOf(3, 0));
    auto target = Connect(MachineOf(3, 1));
    auto other = Connect(MachineOf(3, 2));
    ASSERT_TRUE(quitter && target && other);
    const int q = NewGame(*quitter, "甲");
    const int t = NewGame(*target, "乙");
    const int o = NewGame(*other, "丙");
    ASSERT_TRUE(q && t && o);
    quitter->Send(WriteMessage(ChallengeRequest{60, "乙"}));
    EXPECT_EQ(MessageKey(target->Next()), "hh");
    EXPECT_EQ(Record(t).state, 1);
    ASSERT_TRUE(Leave(quitter, q));
    EXPECT_EQ(Record(t).state, 0);
    other->Send(WriteMessage(ChallengeRequest{60, "乙"}));
    EXPECT_EQ(MessageKey(target->Next()), "hh");
}

// ---- games nobody plays ----

// Strangers from many machines take every lord with new games and leave them at once. For five
// minutes the lords are theirs; then each is free again, and so is every nickname they took.
TEST_F(HostileStrangers, LordsOfGamesLeftUnplayedComeFree) {
    std::vector<int> games;
    for (int m = 0; m < 15; ++m) {
        auto peer = Connect(MachineOf(3, m));
        ASSERT_TRUE(peer);
        games.push_back(NewGame(*peer, "占位" + Dec(m)));
        ASSERT_NE(games.back(), 0);
    }
    ASSERT_TRUE(RunUntil([&] {
        return std::none_of(games.begin(), games.end(), [&](int g) { return Online(g); });
    }));
    EXPECT_EQ(FreeLords(), 0);
    auto pass = [&](int ticks) {
        With([&](World& w) {
            w.gameClock += ticks;
            return 0;
        });
        ProbeClients(server.game);
    };
    pass(kAbandonedAfterTicks - 1);
    EXPECT_EQ(FreeLords(), 0);
    pass(1);
    EXPECT_EQ(FreeLords(), 15);
    for (const int g : games) EXPECT_TRUE(Record(g).nickname.empty());
    auto newcomer = Connect(MachineOf(4, 0));
    EXPECT_NE(NewGame(*newcomer, "占位0"), 0);
}

// A player whose opponent's game is given up is in a duel with nobody: a fall he then reports
// against that slot, now free for anyone, gives his general to no one.
TEST_F(HostileStrangers, NobodyStaysInADuelWithAGameGivenUp) {
    auto stayer = Connect(MachineOf(3, 0));
    ASSERT_TRUE(stayer);
    const int s = NewGame(*stayer, "留守");
    int g = 0;
    {
        auto leaver = Connect(MachineOf(3, 1));
        ASSERT_TRUE(leaver);
        g = NewGame(*leaver, "过客");
    }
    ASSERT_TRUE(s && g);
    ASSERT_TRUE(RunUntil([&] { return !Online(g); }));
    const int general = 150;
    With([&](World& w) {
        w.roster[general].SetOwner(s);
        w.roster[general].SetCategory(0);
        w.playerTable[s].state = 1;
        w.playerTable[s].opponentId = g;
        w.playerTable[s].opponentGeneral = 7;
        w.gameClock += kAbandonedAfterTicks;
        return 0;
    });
    ProbeClients(server.game);
    EXPECT_TRUE(Record(g).nickname.empty());
    EXPECT_EQ(Record(s).state, 0);
    EXPECT_EQ(Record(s).opponentId, 0);
    EXPECT_EQ(Record(s).opponentGeneral, 0);
    stayer->Send(WriteMessage(GeneralFallen{s, g, general}));
    stayer->Sync();
    EXPECT_EQ(General(general).GetOwner(), s);
}

// ---- counters ----

// A player who says he holds nearly all the gold and score there can be wins an arena reward and
// storms a city: both stop at the bounds that every stored amount keeps.
TEST_F(HostileStrangers, RewardsAndSiegePointsStopAtTheBounds) {
    auto peer = Connect(MachineOf(3, 0));
    ASSERT_TRUE(peer);
    const int p = NewGame(*peer, "富翁");
    auto owner = Connect(MachineOf(3, 1));
    const int o = NewGame(*owner, "城主");
    ASSERT_TRUE(Leave(owner, o));
    const int fighter = 120, guard = 121;
    With([&](World& w) {
        w.roster[fighter].SetOwner(p);
        w.roster[fighter].SetHp(100);
        w.roster[fighter].SetTroops(5000);
        w.roster[fighter].SetScore(999'999);  // far more matches won than any hour holds
        w.roster[guard].SetOwner(o);
        w.roster[guard].SetMapX(3);
        w.roster[guard].SetMapY(3);
        w.mapGrid[3][3].SetOwner(o);
        w.playerTable[p].mapX = 3;
        w.playerTable[p].mapY = 3;
        return 0;
    });
    const int nearly = kMaxAmount - 5;
    peer->Send(WriteMessage(GoldScoreReport{p, nearly, nearly}));
    WallTime rewardTime;
    rewardTime.hour = 12;
    rewardTime.minute = 50;
    server.host.clock.Set(rewardTime);
    peer->Send(WriteMessage(TournamentEntryRequest{p, fighter, 60, 8, 6}));
    EXPECT_EQ(MessageKey(peer->Next()), "iimm");
    EXPECT_EQ(Record(p).gold, kMaxAmount);
    EXPECT_EQ(Record(p).score, kMaxAmount);
    peer->Send(WriteMessage(CityAttackRequest{p, 3, 3, fighter}));
    EXPECT_EQ(MessageKey(peer->Next()), "iijj");
    EXPECT_EQ(Record(p).score, kMaxAmount);
}

}  // namespace
}  // namespace lc
