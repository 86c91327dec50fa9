// Strangers who try the server's admission with its own default limits, over real loopback TCP
// from many 127.x addresses: attempts are counted as they arrive, however many come at once;
// only a few password checks run; only a secret the server gave a machine lifts a limit; the
// lord of a new game goes to a newcomer only from the network that holds the most, or once its
// player has been away for long; and the gold a courting attempt costs is kept by the server.
#include <gtest/gtest.h>

#include "server/admission/new_games.h"
#include "server/courting.h"
#include "strangers.h"

namespace lc {
namespace {

using testing::kEarlierLineOpen;
using testing::kNameWaits;
using testing::kNoLord;
using testing::kWrongPassword;
using testing::MachineOf;
using testing::RawPeer;
using testing::ResetPeak;
using testing::RunUntil;
using testing::StatusMiB;

class AdmissionLimits : public testing::Strangers {
protected:
    AdmissionLimits() : Strangers(20) {}

    int LordsOfAddressHolding(const std::vector<int>& players) {
        int held = 0;
        for (const int p : players) held += LordOf(p) != 0;
        return held;
    }
};

// One address starts a game for every lord but one and plays none of them, while a neighbour
// plays his: twelve idle minutes take nothing from anyone. A newcomer from elsewhere who then
// finds no free lord is given the youngest of the idle games at once, its player told so, and the
// played game stays for good.
TEST_F(AdmissionLimits, IdleNewGamesOfOneAddressGiveTheirLordsToNewcomersOnly) {
    auto honest = Connect(MachineOf(21, 0));
    const int h = NewGame(*honest, "守");
    ASSERT_NE(h, 0);
    std::vector<std::unique_ptr<RawPeer>> hoard;
    std::vector<int> held;
    for (int k = 0; k < 19; ++k) {
        hoard.push_back(Connect(MachineOf(22, 0)));
        held.push_back(NewGame(*hoard.back(), "囤" + Dec(k)));
        ASSERT_NE(held.back(), 0) << k;
    }
    PassTicks(5 * 60);
    Move(*honest, h);
    PassTicks(7 * 60);
    for (auto& peer : hoard) {
        peer->Send("gg\x01\x01");
        EXPECT_EQ(NextBesidesProbes(*peer), "aa出错！");
    }
    EXPECT_EQ(LordsOfAddressHolding(held), 19);

    auto newcomer = Connect(MachineOf(23, 0));
    std::string answer;
    EXPECT_NE(NewGame(*newcomer, "新人", &answer), 0) << answer;
    EXPECT_EQ(NextBesidesProbes(*hoard.back()), std::string("cc") + kGameGivenToNewcomer);
    EXPECT_EQ(Record(held.back()).nickname, "");
    EXPECT_EQ(LordsOfAddressHolding(held), 18);
    // The played game is a game for good: ten more idle minutes change nothing.
    PassTicks(10 * 60);
    EXPECT_EQ(honest->Sync(), "aa出错！");
    EXPECT_NE(LordOf(h), 0);
    EXPECT_EQ(Record(h).nickname, "守");
}

// Players from seventeen networks start a game each and leave it at once, without a password:
// a newcomer who finds no free lord is not given theirs, which wait five minutes for their
// players to come back and are then given up, each once its player has been away so long;
// newcomers then take their lords. A game with a password, one whose player is still there and
// one that has been played keep their lords, and once no lord is free again, a newcomer is told
// so.
TEST_F(AdmissionLimits, LordsOfGamesLeftUnplayedComeFreeFiveMinutesOn) {
    auto player = Connect(MachineOf(62, 0));
    const int played = NewGame(*player, "玩家");
    Move(*player, played);
    PassTicks(kPlayedTicks);
    ASSERT_TRUE(Leave(player, played));
    std::vector<int> left;
    for (int net = 0; net < 17; ++net) {
        auto peer = Connect(MachineOf(40 + net, 0));
        left.push_back(NewGame(*peer, "弃" + Dec(net)));
        ASSERT_NE(left.back(), 0) << net;
        ASSERT_TRUE(Leave(peer, left.back()));
        With([](World& w) { return w.gameClock += 10; });
    }
    const int owned = LeftWithPassword(MachineOf(60, 0), "有主", "right1");
    auto there = Connect(MachineOf(61, 0));
    const int idle = NewGame(*there, "在线");
    ASSERT_EQ(FreeLords(), 0);
    std::string refusal;
    EXPECT_EQ(NewGame(*Connect(MachineOf(90, 0)), "早到", &refusal), 0);
    EXPECT_EQ(refusal, kNoLord);

    // Five minutes after the first of them left, and not yet after the last.
    PassTicks(150);
    EXPECT_EQ(IndexOf("弃0"), 0);
    EXPECT_NE(IndexOf("弃16"), 0);
    PassTicks(180);
    EXPECT_EQ(FreeLords(), 17);
    std::vector<std::unique_ptr<RawPeer>> newcomers;
    for (int k = 0; k < 17; ++k) {
        newcomers.push_back(Connect(MachineOf(70 + k, 0)));
        std::string answer;
        EXPECT_NE(NewGame(*newcomers.back(), "新" + Dec(k), &answer), 0) << k << answer;
        EXPECT_EQ(IndexOf("弃" + Dec(k)), 0) << k;
    }
    auto late = Connect(MachineOf(90, 1));
    EXPECT_EQ(NewGame(*late, "晚到", &refusal), 0);
    EXPECT_EQ(refusal, kNoLord);
    for (const auto& [index, nickname] : {std::pair{owned, "有主"}, {idle, "在线"}, {played, "玩家"}}) {
        EXPECT_EQ(Record(index).nickname, nickname);
        EXPECT_NE(LordOf(index), 0) << nickname;
    }
}

// New games sent all at once from one address are counted as they arrive: no more than the
// hour's limit is let in, however quickly they come.
using AdmissionBurst = testing::Strangers;
TEST_F(AdmissionBurst, NewGamesSentAtOnceAreCountedAsTheyArrive) {
    const int limit = Settings{}.newGamesPerHour;
    std::vector<std::unique_ptr<RawPeer>> burst;
    for (int k = 0; k < limit + 6; ++k) {
        burst.push_back(Connect(MachineOf(24, 0)));
        ASSERT_TRUE(burst.back());
    }
    for (size_t k = 0; k < burst.size(); ++k)
        burst[k]->Send(testing::LoginServer::Identification(1, "BURST-" + Dec(static_cast<int>(k))));
    int admitted = 0, refused = 0;
    for (auto& peer : burst) {
        const std::string answer = peer->Next();
        admitted += MessageKey(answer) == "iidd";
        refused += answer == std::string("aa") + kTooManyNewGames;
    }
    EXPECT_EQ(admitted, limit);
    EXPECT_EQ(refused, 6);
}

// Forty wrong passwords for one name sent at the same moment from one address: at most five are
// checked (one, in fact: the name's wait counts from the first), memory stays far below what
// forty checks would take, and the owner still gets in with his secret at once.
TEST_F(AdmissionLimits, GuessesSentAtOnceGetFewChecks) {
    LeftWithPassword(MachineOf(25, 0), "甲", "right1");
    std::vector<std::unique_ptr<RawPeer>> guesses;
    std::vector<int> placeholders;
    for (int k = 0; k < 40; ++k) {
        guesses.push_back(Connect(MachineOf(26, 0)));
        ASSERT_TRUE(guesses.back());
        placeholders.push_back(Identify(*guesses.back(), 2, "DISK-X"));
        ASSERT_NE(placeholders.back(), 0);
    }
    ResetPeak();
    const long before = StatusMiB("VmRSS:");
    for (size_t k = 0; k < guesses.size(); ++k)
        guesses[k]->Send(WriteMessage(ResumeLogin{"甲", "wrong" + Dec(static_cast<int>(k)), placeholders[k]}));
    int checked = 0;
    for (auto& peer : guesses) checked += peer->Next() == kWrongPassword;
    EXPECT_GE(checked, 1);
    EXPECT_LE(checked, 5);
    EXPECT_LT(StatusMiB("VmHWM:") - before, 200);
    auto owner = Connect(MachineOf(25, 0));
    EXPECT_EQ(MessageKey(Resume(*owner, "DISK-甲", "甲", "right1")), "iiff");
}

// A new game with a password whose line dropped: its player comes back and spends ten minutes
// in the dialogs, and his game is still there. Without a password, the five-minute rule stays;
// with one, the game goes once the half hour a login may take is over.
TEST_F(AdmissionLimits, ADroppedNewGameWithAPasswordWaitsForTheLogin) {
    const int slow = LeftWithPassword(MachineOf(27, 0), "慢", "right1");
    const int slowLord = LordOf(slow);
    auto bare = Connect(MachineOf(27, 1));
    const int b = NewGame(*bare, "无密");
    ASSERT_TRUE(Leave(bare, b));
    auto late = Connect(MachineOf(27, 2));
    const int l = NewGame(*late, "迟");
    late->Send(WriteMessage(SetPasswordReport{l, "right2"}));
    EXPECT_EQ(late->Next(), "cc密码设置成功！");
    ASSERT_TRUE(Leave(late, l));

    auto back = Connect(MachineOf(27, 3));
    const int placeholder = Identify(*back, 2, "DISK-NEW");
    ASSERT_NE(placeholder, 0);
    PassTicks(kAbandonedAfterTicks);
    EXPECT_EQ(Record(b).nickname, "");  // no password: given up after five minutes
    PassTicks(600 - kAbandonedAfterTicks);
    back->Send(WriteMessage(ResumeLogin{"慢", "right1", placeholder}));
    EXPECT_EQ(MessageKey(NextBesidesProbes(*back)), "iiff");
    EXPECT_NE(TakeSecret(*back), "");
    EXPECT_EQ(General(slowLord).GetOwner(), placeholder);
    // Back while still new and connected, his game waits for his first move however long.
    PassTicks(60);
    EXPECT_EQ(back->Sync(), "aa出错！");
    EXPECT_EQ(General(slowLord).GetOwner(), placeholder);
    Move(*back, placeholder);

    PassTicks(kLoginWindowTicks - 600);
    EXPECT_EQ(Record(l).nickname, "");  // nobody came for it within the half hour
    EXPECT_EQ(FreeLords(), 19);
    EXPECT_EQ(General(slowLord).GetOwner(), placeholder);
}

// A stranger who says the owner's machine identity (it goes in clear) is a stranger all the
// same: his guesses wait like anyone's, and the owner's connection is never closed for him.
// Even the owner's own machine, with its secret, does not close a connection of his that still
// answers.
TEST_F(AdmissionLimits, AReplayedIdentityLiftsNoLimit) {
    LeftWithPassword(MachineOf(28, 0), "甲", "right1");
    auto stranger = [&](int n) { return Connect(MachineOf(29, n)); };
    EXPECT_EQ(ResumeWithSecret(*stranger(0), "DISK-甲", "甲", "wrong1", ""), kWrongPassword);
    EXPECT_EQ(ResumeWithSecret(*stranger(1), "DISK-甲", "甲", "wrong2", ""), kNameWaits + "2秒后再试！");
    EXPECT_EQ(ResumeWithSecret(*stranger(2), "DISK-甲", "甲", "wrong2", "0123456789abcdef0123456789abcdef"),
              kNameWaits + "2秒后再试！");

    auto owner = Connect(MachineOf(28, 1));
    const int o = NewGame(*owner, "乙");
    // His game has no password: another machine is sent to the one that made it, and one that
    // only says it is that machine is asked to wait while the owner's line is tried.
    EXPECT_EQ(ResumeWithSecret(*stranger(3), "DISK-X", "乙", "", ""),
              "cc此昵称没有设置密码，只能在建立它的电脑上继续游戏。请回到自己的电脑上继续游戏，并设置密码！");
    for (int n = 4; n < 8; ++n)
        EXPECT_EQ(ResumeWithSecret(*stranger(n), "DISK-乙", "乙", "", ""), kEarlierLineOpen) << n;
    EXPECT_EQ(Resume(*Connect(MachineOf(28, 1)), "DISK-乙", "乙", ""), kEarlierLineOpen);
    EXPECT_EQ(owner->Sync(), "aa出错！");
    EXPECT_TRUE(Online(o));
    EXPECT_NE(LordOf(o), 0);
    // Once it has gone, his machine takes the game up again.
    ASSERT_TRUE(Leave(owner, o));
    EXPECT_EQ(MessageKey(Resume(*Connect(MachineOf(28, 1)), "DISK-乙", "乙", "")), "iiff");
}

// Strangers on sixteen addresses of two networks poll one name, each guess as soon as the
// name's wait is over: the owner with his secret gets in at once, and from a new machine, with
// only his password, within a minute.
TEST_F(AdmissionLimits, TheOwnerGetsInWhileStrangersPollHisName) {
    LeftWithPassword(MachineOf(30, 0), "甲", "right1");
    auto poll = [&] {
        for (int n = 0; n < 16; ++n) {
            auto peer = Connect(MachineOf(31 + n % 2, n));
            if (peer) ResumeWithSecret(*peer, "DISK-S", "甲", "guess" + Dec(n), "");
        }
    };
    poll();
    auto own = Connect(MachineOf(30, 0));
    EXPECT_EQ(MessageKey(Resume(*own, "DISK-甲", "甲", "right1")), "iiff");
    ASSERT_TRUE(Leave(own, IndexOf("甲")));

    int tryAt = 0;
    int inAt = -1;
    for (int second = 0; second <= 60 && inAt < 0; ++second) {
        poll();
        if (second < tryAt) {
            server.host.clock.AdvanceMs(1000);
            continue;
        }
        auto peer = Connect(MachineOf(33, second));
        const std::string answer = ResumeWithSecret(*peer, "DISK-NEW", "甲", "right1", "");
        if (MessageKey(answer) == "iiff") inAt = second;
        else if (answer.starts_with(kNameWaits)) tryAt = second + std::stoi(answer.substr(kNameWaits.size()));
        else ADD_FAILURE() << answer;
        server.host.clock.AdvanceMs(1000);
    }
    EXPECT_GE(inAt, 0);
}

// Strangers from two dozen networks keep guessing at one name, each network as soon as the
// name lets it, for a minute: the owner, on a machine and network of his own with only his
// password, gets in at his first try, while a network that has guessed already waits.
TEST_F(AdmissionLimits, GuessesFromManyNetworksKeepNoOtherNetworkWaiting) {
    LeftWithPassword(MachineOf(30, 0), "甲", "right1");
    int tries = 0;
    auto poll = [&] {
        for (int net = 0; net < 24; ++net, ++tries) {
            auto peer = Connect(MachineOf(100 + net, tries / 24));
            if (peer) ResumeWithSecret(*peer, "DISK-S", "甲", "guess" + Dec(tries), "");
        }
    };
    for (int second = 0; second < 60; ++second) {
        poll();
        server.host.clock.AdvanceMs(1000);
    }
    poll();
    auto again = Connect(MachineOf(100, 240));
    EXPECT_TRUE(ResumeWithSecret(*again, "DISK-S", "甲", "guess", "").starts_with(kNameWaits));
    const std::string answer = ResumeWithSecret(*Connect(MachineOf(130, 0)), "DISK-NEW", "甲", "right1", "");
    EXPECT_EQ(MessageKey(answer), "iiff") << answer;
}

// Three courting attempts cost the player 150 gold on the server as on his screen, and a
// resume brings back what he has left.
TEST_F(AdmissionLimits, ACourtedFeeSurvivesAResume) {
    auto absent = Connect(MachineOf(34, 0));
    const int o = NewGame(*absent, "乙");
    ASSERT_TRUE(Leave(absent, o));
    auto player = Connect(MachineOf(34, 1));
    const int p = NewGame(*player, "求贤");
    const int lord = LordOf(p);
    With([&](World& w) {
        w.playerTable[p].gold = 1000;
        w.roster[200].SetOwner(o);
        w.roster[200].SetCategory(0);
        w.roster[200].SetMapX(0);
        return 0;
    });
    for (int k = 0; k < 3; ++k) {
        player->Send(WriteMessage(CourtingRequest{p, lord, 200}));
        EXPECT_EQ(MessageKey(player->Next()), "cc");
    }
    EXPECT_EQ(Record(p).gold, 1000 - 3 * kCourtingFee);
    // Too little gold for the fee: turned away, and nothing is taken.
    With([&](World& w) {
        w.playerTable[p].gold = kCourtingFee - 1;
        return 0;
    });
    player->Send(WriteMessage(CourtingRequest{p, lord, 200}));
    EXPECT_EQ(player->Next(), "cc你的黄金不足50两，无法拢络人才。");
    EXPECT_EQ(Record(p).gold, kCourtingFee - 1);
    With([&](World& w) {
        w.playerTable[p].gold = 1000 - 3 * kCourtingFee;
        return 0;
    });
    player->Send(WriteMessage(SetPasswordReport{p, "right1"}));
    EXPECT_EQ(player->Next(), "cc密码设置成功！");
    Move(*player, p);  // he plays, so his game stays while he is away
    ASSERT_TRUE(Leave(player, p));
    auto back = Connect(MachineOf(34, 1));
    const auto resumed = ReadMessage<ResumeState>(Resume(*back, "DISK-求贤", "求贤", "right1"));
    ASSERT_TRUE(resumed) << resumed.error;
    EXPECT_EQ(resumed->gold, 1000 - 3 * kCourtingFee);
}

}  // namespace
}  // namespace lc

namespace lc {
namespace {

// What a player may do only so often a minute, and what he is told past it.
struct PlayerLimit {
    const char* name;
    int most;
    const char* tooOften;
    // One try of player p, whose lord is `lord`, on his line (the k-th): sent.
    void (*attempt)(RawPeer& line, int p, int lord, int k);
};

void PrintTo(const PlayerLimit& limit, std::ostream* out) { *out << limit.name; }

constexpr int kCourted = 200;

class PlayerLimits : public AdmissionLimits, public ::testing::WithParamInterface<PlayerLimit> {
protected:
    // An absent player's general, there to be courted by anyone, past the new-player protection.
    void SetUp() override {
        auto absent = Connect(MachineOf(34, 0));
        const int o = NewGame(*absent, "乙");
        ASSERT_TRUE(Leave(absent, o));
        With([&](World& w) {
            w.roster[kCourted].SetOwner(o);
            w.roster[kCourted].SetCategory(0);
            w.roster[kCourted].SetLoyalty(100);
            w.roster[kCourted].SetMapX(0);
            return w.gameClock += 7201;
        });
    }
};

// Five newcomers, each from a network of his own, join one after another, use up what they may
// do of something a player is limited in within a minute, and log in again from the same
// machine: the slot each leaves is the next one's. The limit is the player's: each newcomer's
// tries go through, whatever the one before did in that slot, and the one who logged in again has
// nothing more of it than before.
TEST_P(PlayerLimits, AreThePlayersOwnWhateverSlotHePlaysIn) {
    const PlayerLimit& limit = GetParam();
    int slotLeft = 0;
    std::vector<std::unique_ptr<RawPeer>> players;
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        const std::string nickname = "新" + Dec(i);
        auto line = Connect(MachineOf(40 + i, 0));
        const int p = NewGame(*line, nickname);
        ASSERT_NE(p, 0);
        if (i > 0) {
            EXPECT_EQ(p, slotLeft);  // the slot the one before left
        }
        const int lord = LordOf(p);
        With([&](World& w) {
            w.roster[lord].SetPrestige(0);  // he never wins anyone over
            return w.playerTable[p].gold = 5000;
        });
        for (int k = 0; k < limit.most; ++k) {
            limit.attempt(*line, p, lord, k);
            EXPECT_NE(line->Next(), limit.tooOften) << k;
        }
        // The last password he set, if he set any.
        const std::string password = Record(p).password.empty() ? "" : "pw" + Dec(limit.most - 1);
        ASSERT_TRUE(Leave(line, p));
        auto again = Connect(MachineOf(40 + i, 0));
        ASSERT_EQ(MessageKey(Resume(*again, "DISK-" + nickname, nickname, password)), "iiff");
        const int now = IndexOf(nickname);
        EXPECT_NE(now, p);
        slotLeft = p;
        limit.attempt(*again, now, lord, limit.most);
        EXPECT_EQ(again->Next(), limit.tooOften);
        players.push_back(std::move(again));
    }
}

const PlayerLimit kPlayerLimits[] = {
    {"PasswordSets", 3, "cc密码设置失败：设置得太频繁了，请一分钟后再试！",
     [](RawPeer& line, int p, int, int k) { line.Send(WriteMessage(SetPasswordReport{p, "pw" + Dec(k)})); }},
    {"Courting", kCourtingLimit.most, "cc你拢络得太频繁了，请一分钟后再试！",
     [](RawPeer& line, int p, int lord, int) { line.Send(WriteMessage(CourtingRequest{p, lord, kCourted})); }},
};

// A player asks another for his record and logs in again from his machine; a newcomer takes up
// the slot he left. The answer owed to the asker is no answer to the newcomer: nothing reaches him.
TEST_F(AdmissionLimits, AnAnswerOwedToAPlayerWhoLoggedInAgainReachesNoNewcomerInHisSlot) {
    auto asked = Connect(MachineOf(35, 0));
    auto asker = Connect(MachineOf(36, 0));
    const int b = NewGame(*asked, "答");
    const int a = NewGame(*asker, "问");
    ASSERT_TRUE(a && b);
    asker->Send(WriteMessage(PeerRecordQuery{a, b}));
    EXPECT_EQ(MessageKey(asked->Next(), PeerForm::Relayed), PeerRecordQuery::kKey);
    ASSERT_TRUE(Leave(asker, a));
    auto again = Connect(MachineOf(36, 0));
    ASSERT_EQ(MessageKey(Resume(*again, "DISK-问", "问", "")), "iiff");
    auto newcomer = Connect(MachineOf(37, 0));
    ASSERT_EQ(NewGame(*newcomer, "新"), a);
    asked->Send(WriteMessage(PeerText{b, a, "答的战绩"}));
    EXPECT_EQ(asked->Sync(), "aa出错！");
    EXPECT_EQ(Inbox(*newcomer), std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(Newcomers, PlayerLimits, ::testing::ValuesIn(kPlayerLimits),
                         [](const ::testing::TestParamInfo<PlayerLimit>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc
