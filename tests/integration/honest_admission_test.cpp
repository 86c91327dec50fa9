// Honest players against the server's admission, with the limits a host gets by default, over
// real loopback TCP: a whole club behind one router, a returning player who takes his time in
// the dialogs, a player whose old connection still hangs on, and a player who courts again and
// again. None of them is turned away or pays for what the server throws away.
#include <gtest/gtest.h>

#include "core/list_mode.h"
#include "game_roads.h"
#include "server/admission/new_games.h"
#include "server/courting.h"
#include "server/periodic_jobs.h"
#include "strangers.h"

namespace lc {
namespace {

using testing::Instance;
using testing::MachineOf;
using testing::RawPeer;
using testing::RunUntil;

class HonestAdmission : public testing::Strangers {
protected:
    int IndexOf(const std::string& nickname) {
        return With([&](World& w) {
            for (int k = 1; k <= w.playerTable.Count(); ++k)
                if (w.playerTable[k].nickname == nickname && !w.playerTable[k].clientAddress.empty()) return k;
            return 0;
        });
    }
};

// A club behind one router: a whole server's players start their games from one address within
// a minute, and all of them play.
TEST_F(HonestAdmission, AFullServerJoinsFromOneAddressWithinAMinute) {
    std::vector<std::unique_ptr<RawPeer>> club;
    for (int i = 0; i < 44; ++i) {
        SCOPED_TRACE(i);
        std::string answer;
        club.push_back(Connect(MachineOf(7, 0), 0, &answer));
        ASSERT_TRUE(club.back()) << answer;
        EXPECT_NE(NewGame(*club.back(), "会员" + Dec(i), &answer), 0) << answer;
        server.host.clock.AdvanceMs(1000);
    }
    for (auto& member : club) EXPECT_EQ(member->Sync(), "aa出错！");
}

// A returning player who takes two and a half minutes over his nickname and password (a screen
// reader's user, say) resumes his game.
TEST_F(HonestAdmission, AResumeAfterMinutesInTheDialogsGoesThrough) {
    LeftWithPassword(MachineOf(7, 1), "读屏", "secret1");
    server.host.server->SetClock(&server.host.clock);
    Instance player(testing::OnPort(Port()));
    ScriptedDialogs& dialogs = player.headless.dialogs;
    dialogs.WhileOpen([&](const ScriptedDialogs::Shown& shown) {
        if (shown.caption != "输入昵称" && shown.caption != "密码") return;
        server.host.clock.AdvanceMs(75'000);
        RunUntil([] { return false; }, 300);  // the server looks at its deadlines meanwhile
    });
    ASSERT_TRUE(player.headless.window.PressKey(Control::DisplayBox, vk::kReturn));  // past the welcome screen
    dialogs.QueueText("127.0.0.1");
    dialogs.QueueText("读屏");
    dialogs.QueueText("secret1");
    ASSERT_TRUE(player.headless.window.ChooseMenu("继续游戏_重连服务器(&C)"));
    EXPECT_TRUE(RunUntil([&] { return player.Locked([](World& w) { return w.ownGenerals.Count(); }) == 1; }));
    EXPECT_EQ(dialogs.Pending(), 0u);
    EXPECT_NE(IndexOf("读屏"), 0);
}

// A connection that never says who it is still goes after half a minute; one that has, and
// whose player is in the dialogs, is given half an hour.
TEST_F(HonestAdmission, OnlyASilentConnectionIsClosedSoon) {
    server.host.server->SetClock(&server.host.clock);
    auto silent = Connect(MachineOf(7, 2));
    auto asking = Connect(MachineOf(7, 3));
    ASSERT_TRUE(silent && asking);
    ASSERT_NE(Identify(*asking, 2, "DISK-ASKING"), 0);
    server.host.clock.AdvanceMs(TcpServerControl::Limits{}.identifyTimeoutMs);
    EXPECT_TRUE(RunUntil([&] { return silent->Ended(); }));
    server.host.clock.AdvanceMs(15 * 60'000);
    EXPECT_EQ(asking->Sync(), "aa出错！");
    server.host.clock.AdvanceMs(TcpServerControl::Limits{}.loginTimeoutMs);
    EXPECT_TRUE(RunUntil([&] { return asking->Ended(); }));
}

// His line dropped without a word and the server still holds his connection: he logs in again
// elsewhere with his password, again and again. Each login takes over from the connection
// before it, and none counts as a failure. On his own machine without a password, the old
// connection is first asked whether it still answers: once it has gone, he is in.
TEST_F(HonestAdmission, AResumeWhileTheOldConnectionLingersTakesItsPlace) {
    std::vector<std::unique_ptr<RawPeer>> lines;
    lines.push_back(Connect(MachineOf(7, 4)));
    const int first = NewGame(*lines.back(), "甲");
    ASSERT_NE(first, 0);
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        auto again = Connect(MachineOf(7, 4));
        EXPECT_EQ(Resume(*again, "DISK-甲", "甲", ""), "cc你上次的连接还没有断开，请十秒后再试！");
        EXPECT_EQ(lines.back()->Sync(), "aa出错！");
        lines.back().reset();
        EXPECT_TRUE(RunUntil([&] { return IndexOf("甲") == 0; }));
        lines.push_back(Connect(MachineOf(7, 4)));
        EXPECT_EQ(MessageKey(Resume(*lines.back(), "DISK-甲", "甲", "")), "iiff");
    }
    const int index = IndexOf("甲");
    lines.back()->Send(WriteMessage(SetPasswordReport{index, "secret1"}));
    EXPECT_EQ(lines.back()->Next(), "cc密码设置成功！");
    for (int k = 0; k < 6; ++k) {
        SCOPED_TRACE(k);
        lines.push_back(Connect(MachineOf(7, 5)));
        EXPECT_EQ(MessageKey(Resume(*lines.back(), "DISK-ELSEWHERE", "甲", "secret1")), "iiff");
        EXPECT_TRUE(RunUntil([&] { return lines[lines.size() - 2]->Ended(); }));
    }
    EXPECT_EQ(With([](World& w) { return w.serverState.loginFailures.KeyCount(); }), 0u);
    EXPECT_EQ(lines.back()->Sync(), "aa出错！");
    EXPECT_EQ(Record(IndexOf("甲")).generalCount, 1);
}

// A new player's line drops a minute into his game and he is back four minutes later: his game
// is as he left it. A player who has played for ten minutes keeps his game however long he is
// away (until his generals desert him, by the game's own rule).
TEST_F(HonestAdmission, GamesThatArePlayedOrTakenUpAgainStay) {
    auto pass = [&](int ticks) {
        With([&](World& w) {
            w.gameClock += ticks;
            return 0;
        });
        ProbeClients(server.game);
    };
    auto dropped = Connect(MachineOf(7, 7));
    const int d = NewGame(*dropped, "掉线");
    const int lord = LordOf(d);
    pass(60);
    ASSERT_TRUE(Leave(dropped, d));
    pass(kAbandonedAfterTicks - 60);
    auto back = Connect(MachineOf(7, 7));
    EXPECT_EQ(MessageKey(Resume(*back, "DISK-掉线", "掉线", "")), "iiff");
    EXPECT_EQ(General(lord).GetOwner(), IndexOf("掉线"));

    auto played = Connect(MachineOf(7, 8));
    const int p = NewGame(*played, "老手");
    const int hisLord = LordOf(p);
    played->Send(WriteMessage(MoveRequest{p, 7, 1, 0, 100}));
    EXPECT_EQ(played->Sync(), "aa出错！");
    pass(kPlayedTicks);
    ASSERT_TRUE(Leave(played, p));
    pass(12 * 3600);
    EXPECT_EQ(General(hisLord).GetOwner(), p);
    EXPECT_EQ(Record(p).nickname, "老手");
}

// A player courts an absent player's general again and again from his talents list: every
// attempt the server takes costs the fee, and those it would turn away for coming too often are
// not made and cost nothing; a minute later he may court again.
TEST_F(HonestAdmission, CourtingAgainAndAgainPaysOnlyForWhatTheServerTakes) {
    auto absent = Connect(MachineOf(7, 6));
    const int o = NewGame(*absent, "乙");
    ASSERT_TRUE(Leave(absent, o));
    Instance player(testing::OnPort(Port()));
    ASSERT_TRUE(testing::JoinWithNewGame(player, "求贤"));
    const int p = IndexOf("求贤");
    const int lord = LordOf(p);
    const int courted = 200;
    With([&](World& w) {
        w.roster[lord].SetPrestige(0);  // he never wins anyone over
        w.roster[courted].SetOwner(o);
        w.roster[courted].SetCategory(0);
        w.roster[courted].SetLoyalty(100);
        w.roster[courted].SetMapX(0);
        w.gameClock += 7201;  // past the new-player protection
        return 0;
    });
    player.Locked([&](World& w) {
        w.profile.SetGold(5000);
        w.chosenGeneral = lord;
        w.listMode = ListMode::Talents;
        return 0;
    });
    player.headless.window.SetItems(Control::SelectionList, {{"header", 0}, {"乙的将军", courted}}, 0);
    auto taken = [&] {
        return With([&](World& w) {
            return w.playerTable[p].courtings.Attempts(kCourtingLimit, {}, server.host.clock.SteadyMs());
        });
    };
    auto court = [&](int times) {
        for (int k = 0; k < times; ++k) testing::PressEnterOnRow(player, 1);
    };
    auto gold = [&] { return player.Locked([](World& w) { return w.profile.GetGold(); }); };
    court(15);
    EXPECT_TRUE(RunUntil([&] { return taken() == 15; }));
    EXPECT_EQ(gold(), 5000 - 15 * 50);
    court(kCourtingLimit.most - 15 + 5);
    EXPECT_EQ(player.headless.window.Text(Control::DisplayBox), "你拢络得太频繁了，请稍后再试。");
    EXPECT_TRUE(RunUntil([&] { return taken() == kCourtingLimit.most; }));
    EXPECT_EQ(gold(), 5000 - kCourtingLimit.most * 50);
    // A minute and ten seconds on, by both clocks.
    server.host.clock.AdvanceMs(kCourtingSendLimit.windowMs);
    player.headless.clock.AdvanceMs(kCourtingSendLimit.windowMs);
    court(15);
    EXPECT_TRUE(RunUntil([&] { return taken() == 15; }));
    EXPECT_EQ(gold(), 5000 - (kCourtingLimit.most + 15) * 50);
}

}  // namespace
}  // namespace lc

namespace lc {
namespace {

using testing::MachineOf;
using testing::RawPeer;
using testing::RunUntil;

// A new player whose first try came to nothing: he closed at the nickname box, or was told that
// no lord was left after all (the last one went to another newcomer while he typed his name).
struct FirstTry {
    const char* name;
    bool toldNoLord;
};

void PrintTo(const FirstTry& first, std::ostream* out) { *out << first.name; }

class ANewPlayerWhoseFirstTryCameToNothing : public testing::Strangers, public ::testing::WithParamInterface<FirstTry> {
protected:
    ANewPlayerWhoseFirstTryCameToNothing() : Strangers(15) {}
};

// On a server with one lord free, his try leaves nothing that holds his machine or his nickname:
// once a lord is free for him, he starts his game from the same machine, under the same name.
TEST_P(ANewPlayerWhoseFirstTryCameToNothing, StartsHisGameFromTheSameMachineOnceALordIsFree) {
    std::vector<std::unique_ptr<RawPeer>> others;
    for (int net = 40; net < 54; ++net) {
        others.push_back(Connect(MachineOf(net, 0)));
        ASSERT_NE(NewGame(*others.back(), "各" + Dec(net)), 0) << net;
    }
    auto first = Connect(MachineOf(60, 0));
    const int index = Identify(*first, 1, "DISK-甲");
    ASSERT_NE(index, 0);
    if (GetParam().toldNoLord) {
        auto other = Connect(MachineOf(61, 0));
        const int o = NewGame(*other, "乙");
        ASSERT_NE(o, 0);
        first->Send(WriteMessage(NicknameRegistration{"甲"}));
        EXPECT_EQ(first->Next(), "aa很遗憾，现在战场上已经没有任何战士了，请投奔别处吧！");
        // 乙 leaves at once, and his game is given up five minutes on.
        ASSERT_TRUE(Leave(other, o));
        PassTicks(kAbandonedAfterTicks);
        ASSERT_EQ(FreeLords(), 1);
    }
    first.reset();
    ASSERT_TRUE(RunUntil([&] { return Record(index).clientAddress.empty(); }));
    auto again = Connect(MachineOf(60, 0));
    std::string answer;
    EXPECT_NE(NewGame(*again, "甲", &answer), 0) << answer;
}

const FirstTry kFirstTries[] = {
    {"ClosedAtTheNicknameBox", false},
    {"ToldNoLordWasLeft", true},
};

INSTANTIATE_TEST_SUITE_P(Honest, ANewPlayerWhoseFirstTryCameToNothing, ::testing::ValuesIn(kFirstTries),
                         [](const ::testing::TestParamInfo<FirstTry>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc
