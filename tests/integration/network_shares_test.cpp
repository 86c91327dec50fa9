// Honest players beside the strangers who would crowd them out, with the limits a host gets by
// default, over real loopback TCP from several networks (127.net.*.*, a /24 each): what is
// scarce on a server, its lords and its password checks, is shared by network and taken back
// only from the network that holds the most of it, never from a lone player on a timer; and
// each of a player's machines keeps the secret it was given.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <tuple>

#include "server/admission/machine_secrets.h"
#include "server/admission/new_games.h"
#include "server/admission/password_checks.h"
#include "strangers.h"

namespace lc {
namespace {

using testing::kAddressWaits;
using testing::kNameWaits;
using testing::kNoLord;
using testing::kWrongPassword;
using testing::MachineOf;
using testing::RawPeer;
using testing::ResetPeak;
using testing::RunUntil;
using testing::StatusMiB;

// The memory one password check holds while it runs (Argon2id's 64 MiB).
constexpr long kCheckMiB = 64;

// How a network of hoarders takes its lords.
struct Hoard {
    const char* name;
    int addresses;  // of the one network the games come from
    bool password;  // each game sets one
    bool move;      // each game makes one move
    bool stay;      // its player stays connected
};

void PrintTo(const Hoard& hoard, std::ostream* out) { *out << hoard.name; }

class NetworkShares : public testing::Strangers {
protected:
    NetworkShares() : Strangers(20) {}

    // Players from networks first.. first+count-1 start a game each and stay.
    void OneGameEach(int first, int count) {
        for (int net = first; net < first + count; ++net) {
            lines_.push_back(Connect(MachineOf(net, 0)));
            ASSERT_NE(NewGame(*lines_.back(), "各" + Dec(net)), 0) << net;
        }
    }

    // Game "囤" + k of the hoarders of network 60, made as the hoard says; its line is kept in
    // `hoardLines` while its player stays. His index, 0 when he found no lord (the refusal in
    // `answer`).
    int HoardGame(const Hoard& hoard, int k, std::string* answer = nullptr) {
        auto line = Connect(MachineOf(60, k % hoard.addresses));
        const int g = NewGame(*line, "囤" + Dec(k), answer);
        if (g == 0) return 0;
        if (hoard.password) {
            line->Send(WriteMessage(SetPasswordReport{g, "pw" + Dec(k)}));
            EXPECT_EQ(line->Next(), "cc密码设置成功！");
        }
        if (hoard.move) Move(*line, g);
        if (hoard.stay) {
            hoardLines[k] = std::move(line);
        } else {
            EXPECT_TRUE(Leave(line, g));
        }
        With([](World& w) { return w.gameClock += 1; });
        return g;
    }

    // Runs `pump` until the login of the placeholder's connection is in line for its password
    // check (or answered already), then until it is answered: how many more the count `counted`
    // came to meanwhile, the answers that went ahead of it. The time a busy machine takes to hand
    // the login to the server is not counted.
    template <class Pump>
    int CountedWhileInLine(RawPeer& peer, int placeholder, Pump pump, const int& counted) {
        const std::string address = Record(placeholder).clientAddress;
        auto answered = [&] { return peer.HasMessage() || peer.Ended(); };
        EXPECT_TRUE(RunUntil(
            [&] {
                pump();
                return answered() || With([&](World& w) { return AwaitsPasswordCheck(w, address); });
            },
            60'000));
        const int before = counted;
        EXPECT_TRUE(RunUntil(
            [&] {
                pump();
                return answered();
            },
            60'000));
        return counted - before;
    }

    // Hoarders whose games each made a move and were left keep them while the server keeps a game
    // its player has left, as any player who has moved: a newcomer from elsewhere is told that no
    // lord is free. Once that time is over every one of them is given up, and its lord is free.
    void MovedHoardIsKeptUntilGivenUp() {
        auto early = Connect(MachineOf(70, 0));
        std::string answer;
        EXPECT_EQ(NewGame(*early, "早", &answer), 0);
        EXPECT_EQ(answer, kNoLord);
        PassTicks(kAbandonedAfterTicks);
        EXPECT_EQ(FreeLords(), 20);
        for (int k = 0; k < 20; ++k) EXPECT_EQ(IndexOf("囤" + Dec(k)), 0) << k;
    }

    // The host restarts the server: every connection ends with the old one (see Restart).
    void RestartServer() {
        lines_.clear();
        hoardLines.clear();
        Restart();
    }

    std::map<int, std::unique_ptr<RawPeer>> hoardLines;

private:
    std::vector<std::unique_ptr<RawPeer>> lines_;
};

// A newcomer reads his lists and pages, looks around and sets a password, and takes more than
// ten minutes of the server's clock over it without a move: his game stays his, he is told
// nothing, and a newcomer from elsewhere who finds no free lord is not given his.
TEST_F(NetworkShares, ANewcomerWhoOnlyReadsKeepsHisGame) {
    auto reader = Connect(MachineOf(21, 0));
    const int r = NewGame(*reader, "读者");
    ASSERT_NE(r, 0);
    const int lord = LordOf(r);
    OneGameEach(40, 19);
    for (int minute = 0; minute < 12; ++minute) {
        reader->Send(WriteMessage(PlayerListQuery{}));
        reader->Send(WriteMessage(NewsPageQuery{minute % 3}));
        reader->Send(WriteMessage(CellLookQuery{r, 8, 5}));
        if (minute == 6) reader->Send(WriteMessage(SetPasswordReport{r, "right1"}));
        PassTicks(60);
    }
    // His answers and the probes, and no word of his game going.
    for (const std::string& message : Inbox(*reader)) {
        EXPECT_FALSE(message.starts_with("aa")) << message;
        EXPECT_EQ(message.find("让给"), std::string::npos) << message;
    }
    EXPECT_EQ(reader->Sync(), "aa出错！");
    EXPECT_EQ(LordOf(r), lord);

    auto newcomer = Connect(MachineOf(22, 0));
    std::string refusal;
    EXPECT_EQ(NewGame(*newcomer, "新人", &refusal), 0);
    EXPECT_EQ(refusal, kNoLord);
    EXPECT_EQ(LordOf(r), lord);
    EXPECT_EQ(Record(r).nickname, "读者");
}

// On a full server a new player's line drops before his first move, and a newcomer from
// elsewhere comes a moment later: the newcomer is not given his game, and the player is back on
// his own machine three seconds after the drop.
TEST_F(NetworkShares, ANewPlayerWhoseLineDropsIsBackWithinSeconds) {
    OneGameEach(40, 19);
    auto player = Connect(MachineOf(21, 0));
    const int p = NewGame(*player, "掉线");
    ASSERT_NE(p, 0);
    const int lord = LordOf(p);
    ASSERT_TRUE(Leave(player, p));

    auto newcomer = Connect(MachineOf(22, 0));
    std::string refusal;
    EXPECT_EQ(NewGame(*newcomer, "新人", &refusal), 0);
    EXPECT_EQ(refusal, kNoLord);

    server.host.clock.AdvanceMs(3000);
    With([](World& w) { return w.gameClock += 3; });
    auto back = Connect(MachineOf(21, 0));
    EXPECT_EQ(MessageKey(Resume(*back, "DISK-掉线", "掉线", "")), "iiff");
    EXPECT_EQ(General(lord).GetOwner(), IndexOf("掉线"));
}

// A stranger logs in to his own three games with their passwords, again and again from the
// machines of one network: one login per game at a time without the secret of his machine (a
// second would wait for the first), forty at once with it (a machine's secret counts on one line
// at a time: the others are held to a stranger's waits, and he sends them again as they are
// refused). An owner logs in meanwhile from a computer of another network, four times: each time
// he is let in, never told to come back later, after no more of the stranger's checked logins
// than about two checks' time lets through; and however many wait, no more checks run at once
// than two.
struct OwnLogins {
    const char* name;
    bool withSecret;
    size_t atOnce;
};

void PrintTo(const OwnLogins& logins, std::ostream* out) { *out << logins.name; }

class PasswordTurns : public NetworkShares, public ::testing::WithParamInterface<OwnLogins> {
protected:
    static constexpr int kGames = 3;

    struct Login {
        std::unique_ptr<RawPeer> peer;
        int game = 0;
        std::string address;
        bool aheadOfOwner = false;  // in line when the owner's login came in line
    };

    // A login of the stranger to game g from machine n of his network, sent.
    Login Send(int g, int n) {
        Login login{Connect(MachineOf(30, n)), g};
        const std::string identity = "DISK-己" + Dec(g);
        const int index = Identify(*login.peer, 2, identity);
        login.address = Record(index).clientAddress;
        const std::string secret = GetParam().withSecret ? secrets[identity] : "";
        login.peer->Send(WriteMessage(ResumeLogin{"己" + Dec(g), "pw" + Dec(g), index, secret}));
        return login;
    }
    // Takes the answers that have come; each game answered is logged in to again.
    void KeepLoggingIn() {
        for (auto login = logins_.begin(); login != logins_.end();) {
            if (!login->peer->HasMessage() && !login->peer->Ended()) {
                ++login;
                continue;
            }
            const std::string answer = login->peer->Next();
            const bool checked = MessageKey(answer) == "iiff";
            if (!GetParam().withSecret) {
                EXPECT_TRUE(checked) << answer;
            }
            if (checked) {
                secrets["DISK-己" + Dec(login->game)] = TakeSecret(*login->peer);
                ++answered_;
                if (login->aheadOfOwner) ++checkedAheadOfOwner_;
            }
            login = logins_.erase(login);
        }
        // Without his secret, a second login to a game while the first is checked would wait.
        auto notLoggingIn = [&] {
            for (int g = 0; g < kGames; ++g)
                if (std::none_of(logins_.begin(), logins_.end(), [&](const Login& l) { return l.game == g; })) return g;
            return -1;
        };
        while (logins_.size() < GetParam().atOnce) {
            const int g = GetParam().withSecret ? sent_ % kGames : notLoggingIn();
            if (g < 0) break;
            logins_.push_back(Send(g, sent_++ % 40));
        }
    }

    // The owner's login is sent: the stranger's logins that were in line when it came in line and
    // were checked, or began to be, before its own check began. An answer the server gave before
    // (which a busy machine may not yet have carried to the test) did not go ahead of it, nor a
    // check that runs beside his own.
    int CheckedBeforeOwner(RawPeer& owner, int placeholder) {
        const std::string address = Record(placeholder).clientAddress;
        auto answered = [&] { return owner.HasMessage() || owner.Ended(); };
        auto inCheck = [](const World& w, const std::string& sender) {
            const auto& checked = w.serverState.loginsInCheck;
            return std::any_of(checked.begin(), checked.end(), [&](const WaitingLogin& l) { return l.sender == sender; });
        };
        EXPECT_TRUE(RunUntil(
            [&] {
                KeepLoggingIn();
                return answered() || With([&](World& w) {
                           if (!AwaitsPasswordCheck(w, address)) return false;
                           for (Login& login : logins_) login.aheadOfOwner = AwaitsPasswordCheck(w, login.address);
                           return true;
                       });
            },
            60'000));
        checkedAheadOfOwner_ = 0;
        int ahead = -1;
        EXPECT_TRUE(RunUntil(
            [&] {
                KeepLoggingIn();
                if (answered()) return true;
                return With([&](World& w) {
                    if (!inCheck(w, address)) return false;
                    // Checked and not yet read, or being checked.
                    ahead = checkedAheadOfOwner_;
                    for (const Login& login : logins_)
                        if (login.aheadOfOwner && (inCheck(w, login.address) || !AwaitsPasswordCheck(w, login.address))) ++ahead;
                    return true;
                });
            },
            60'000));
        // His check came and went between two looks: what was answered by then went ahead.
        if (ahead < 0) ahead = checkedAheadOfOwner_;
        EXPECT_TRUE(RunUntil(
            [&] {
                KeepLoggingIn();
                return answered();
            },
            60'000));
        return ahead;
    }

    std::vector<Login> logins_;
    int sent_ = 0;
    int answered_ = 0;
    int checkedAheadOfOwner_ = 0;
};

TEST_P(PasswordTurns, AnotherNetworksLoginIsCheckedWithinTwoChecks) {
    for (int g = 0; g < kGames; ++g) LeftWithPassword(MachineOf(30, 100 + g), "己" + Dec(g), "pw" + Dec(g));
    LeftWithPassword(MachineOf(31, 0), "主人", "right1");
    ResetPeak();
    const long before = StatusMiB("VmRSS:");
    KeepLoggingIn();
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        auto owner = Connect(MachineOf(32, round));
        const int index = Identify(*owner, 2, "DISK-ELSEWHERE");
        owner->Send(WriteMessage(ResumeLogin{"主人", "right1", index}));
        EXPECT_LE(CheckedBeforeOwner(*owner, index), 4);
        const std::string answer = owner->Next();
        EXPECT_EQ(MessageKey(answer), "iiff") << answer;
        ASSERT_TRUE(Leave(owner, IndexOf("主人")));
    }
    EXPECT_GE(answered_, 8);  // his logins kept the checks busy all along
    EXPECT_LT(StatusMiB("VmHWM:") - before, 2 * kCheckMiB + 32);
}

const OwnLogins kOwnLogins[] = {
    {"OneAtATimeWithoutHisSecret", false, 3},
    {"FortyAtOnceWithHisSecret", true, 40},
};

INSTANTIATE_TEST_SUITE_P(Strangers, PasswordTurns, ::testing::ValuesIn(kOwnLogins),
                         [](const ::testing::TestParamInfo<OwnLogins>& info) { return std::string(info.param.name); });

// A player comes back just before his connection's half hour to log in is over, while players
// of his network (behind his router) log in before him, each waiting his turn for a password
// check. His login is on its way when the half hour ends: it is checked in its turn, and he is
// let in.
TEST_F(NetworkShares, ALoginWaitingItsTurnAtTheHalfHourIsChecked) {
    constexpr int kAhead = 12;
    server.host.server->SetClock(&server.host.clock);
    const auto settingUp = std::chrono::steady_clock::now();
    for (int g = 0; g <= kAhead; ++g) LeftWithPassword(MachineOf(45, 100 + g), "邻" + Dec(g), "pw" + Dec(g));
    // Each game set a password, a hash as long as a check: the checks ahead of his login and his
    // own, two at a time, take about half that on this machine as it runs now. He is given four
    // times the setting up, and the usual wait besides.
    const int patienceMs = 20'000 + 4 * static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                            std::chrono::steady_clock::now() - settingUp).count());
    auto back = Connect(MachineOf(45, 0));
    const int placeholder = Identify(*back, 2, "DISK-邻0");
    ASSERT_NE(placeholder, 0);
    const std::string address = Record(placeholder).clientAddress;
    std::vector<std::unique_ptr<RawPeer>> ahead;
    for (int g = 1; g <= kAhead; ++g) {
        ahead.push_back(Connect(MachineOf(45, g)));
        const int index = Identify(*ahead.back(), 2, "DISK-邻" + Dec(g));
        ahead.back()->Send(WriteMessage(ResumeLogin{"邻" + Dec(g), "pw" + Dec(g), index}));
    }
    back->Send(WriteMessage(ResumeLogin{"邻0", "pw0", placeholder}));
    ASSERT_TRUE(RunUntil([&] { return With([&](World& w) { return AwaitsPasswordCheck(w, address); }); }));
    server.host.clock.AdvanceMs(TcpServerControl::Limits{}.loginTimeoutMs);
    EXPECT_EQ(MessageKey(NextBesidesProbes(*back, patienceMs)), "iiff");
    for (auto& line : ahead) EXPECT_EQ(MessageKey(line->Next(patienceMs)), "iiff");
}

// The owner plays at home and on the road. Each computer keeps its own secret: a login on the
// one leaves the other's valid, so that neither waits when strangers next door have just guessed
// wrong at his name.
TEST_F(NetworkShares, EachOfAnOwnersComputersKeepsItsSecret) {
    LeftWithPassword(MachineOf(40, 0), "两地", "right1");
    auto first = Connect(MachineOf(41, 0));
    EXPECT_EQ(MessageKey(Resume(*first, "DISK-ROAD", "两地", "right1")), "iiff");
    ASSERT_TRUE(Leave(first, IndexOf("两地")));
    for (int round = 0; round < 4; ++round) {
        SCOPED_TRACE(round);
        const bool home = round % 2 == 0;
        const int net = home ? 40 : 41;
        // A stranger of the same network guesses wrong (or is told to wait, when his network
        // has guessed before): the name waits for anyone of that network without a secret.
        const std::string guess = ResumeWithSecret(*Connect(MachineOf(net, 10 + round)), "DISK-S", "两地", "guess", "");
        EXPECT_TRUE(guess == kWrongPassword || guess.starts_with(kNameWaits)) << guess;
        auto line = Connect(MachineOf(net, 0));
        EXPECT_EQ(MessageKey(Resume(*line, home ? "DISK-两地" : "DISK-ROAD", "两地", "right1")), "iiff");
        ASSERT_TRUE(Leave(line, IndexOf("两地")));
    }
}

// A stranger who has seen the owner's secret on the wire sends wrong passwords with it: from his
// machine, two a second for half a minute, or on thirty lines of his network at once, all before
// the first is checked. One of them is checked as from the owner's machine and voids the secret;
// the others are held to what any stranger's address gets (his network's first guess at the
// name, one more once its wait is over, and then his address waits). Afterwards the secret is
// the owner's no more, and the owner still gets in with his password.
struct Theft {
    const char* name;
    bool atOnce;
};

void PrintTo(const Theft& theft, std::ostream* out) { *out << theft.name; }

class StolenSecret : public NetworkShares, public ::testing::WithParamInterface<Theft> {};

TEST_P(StolenSecret, BuysOneGuess) {
    LeftWithPassword(MachineOf(50, 0), "失窃", "right1");
    const std::string stolen = secrets["DISK-失窃"];
    ASSERT_FALSE(stolen.empty());
    int checked = 0;
    if (GetParam().atOnce) {
        std::vector<std::unique_ptr<RawPeer>> lines;
        for (int k = 0; k < 30; ++k) {
            lines.push_back(Connect(MachineOf(51, k)));
            ASSERT_TRUE(lines.back());
            const int index = Identify(*lines.back(), 2, "DISK-失窃");
            ASSERT_NE(index, 0);
            lines.back()->Send(WriteMessage(ResumeLogin{"失窃", "wrong" + Dec(k), index, stolen}));
        }
        for (auto& line : lines) checked += line->Next() == kWrongPassword;
    } else {
        for (int k = 0; k < 60; ++k) {
            checked += ResumeWithSecret(*Connect(MachineOf(51, 0)), "DISK-失窃", "失窃", "wrong" + Dec(k), stolen) ==
                       kWrongPassword;
            server.host.clock.AdvanceMs(500);
        }
        EXPECT_EQ(ResumeWithSecret(*Connect(MachineOf(51, 0)), "DISK-失窃", "失窃", "right1", stolen), kAddressWaits);
    }
    EXPECT_LE(checked, 3);
    const int robbed = IndexOf("失窃");
    EXPECT_FALSE(With([&](World& w) { return KnowsMachine(w.playerTable[robbed], stolen); }));
    auto owner = Connect(MachineOf(50, 0));
    EXPECT_EQ(MessageKey(Resume(*owner, "DISK-失窃", "失窃", "right1")), "iiff");
}

const Theft kThefts[] = {
    {"TwoASecond", false},
    {"ThirtyLinesAtOnce", true},
};

INSTANTIATE_TEST_SUITE_P(Strangers, StolenSecret, ::testing::ValuesIn(kThefts),
                         [](const ::testing::TestParamInfo<Theft>& info) { return std::string(info.param.name); });

// One network takes every lord of a twenty-player server, as the hoarders of each kind do:
// newcomers from three other networks are each given one of its games at once, the youngest
// first; its players still connected are told so, in words that do not send them to continue
// the game, and their connections close; and a new game of the hoarder's own takes none back.
// Games that have made a move are kept while the server keeps a left game, and then given up.
class Hoarders : public NetworkShares, public ::testing::WithParamInterface<Hoard> {};

TEST_P(Hoarders, GiveTheirLordsToNewcomersFromElsewhere) {
    const Hoard& hoard = GetParam();
    for (int k = 0; k < 20; ++k) ASSERT_NE(HoardGame(hoard, k), 0) << k;
    ASSERT_EQ(FreeLords(), 0);
    if (hoard.move) return MovedHoardIsKeptUntilGivenUp();
    std::vector<std::unique_ptr<RawPeer>> newcomers;
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        newcomers.push_back(Connect(MachineOf(70 + n, 0)));
        std::string answer;
        EXPECT_NE(NewGame(*newcomers.back(), "新" + Dec(n), &answer), 0) << answer;
        for (int k = 0; k < 20; ++k) EXPECT_EQ(IndexOf("囤" + Dec(k)) != 0, k < 19 - n) << k;
        if (!hoard.stay) continue;
        RawPeer& taken = *hoardLines[19 - n];
        const std::string told = NextBesidesProbes(taken);
        EXPECT_TRUE(told.starts_with("cc")) << told;
        EXPECT_EQ(told.find("继续游戏"), std::string::npos) << told;
        EXPECT_TRUE(RunUntil([&] { return taken.Ended(); }));
    }
    auto again = Connect(MachineOf(60, 0));
    std::string refusal;
    EXPECT_EQ(NewGame(*again, "囤又", &refusal), 0);
    EXPECT_EQ(refusal, kNoLord);
    for (int n = 0; n < 3; ++n) {
        EXPECT_NE(LordOf(IndexOf("新" + Dec(n))), 0) << n;
    }
}

const Hoard kHoards[] = {
    {"WithPasswordsLeft", 1, true, false, false},
    {"IdleFromThreeAddresses", 3, false, false, true},
    {"OneMoveEachAndLeft", 1, false, true, false},
};

INSTANTIATE_TEST_SUITE_P(Strangers, Hoarders, ::testing::ValuesIn(kHoards),
                         [](const ::testing::TestParamInfo<Hoard>& info) { return std::string(info.param.name); });

// Fifteen players behind one router (one address) start their games, and then a network of
// hoarders of each kind takes the other five lords and tries three times for more, before a
// newcomer from elsewhere comes. A member who has made a move is playing: his game is never given
// away nor counted against his network, so the hoarders are refused and the newcomer is given the
// hoarders' youngest game (unless those have moved too: then no lord is free for him). Members
// still reading, connected without a move,
// leave their network holding the most new games that are not being played: the hoarders and the
// newcomer are each given the youngest of them, and its player is told so.
struct Club {
    const char* name;
    bool moved;  // each member has made a move
    int lost;    // games the club gives to the hoarders and the newcomer
};

void PrintTo(const Club& club, std::ostream* out) { *out << club.name; }

class ClubBesideHoarders : public NetworkShares,
                           public ::testing::WithParamInterface<std::tuple<Hoard, Club>> {};

TEST_P(ClubBesideHoarders, KeepsEveryGameItPlays) {
    const auto& [hoard, club] = GetParam();
    constexpr int kMembers = 15;
    std::vector<std::unique_ptr<RawPeer>> members;
    std::vector<int> games;
    for (int i = 0; i < kMembers; ++i) {
        members.push_back(Connect(MachineOf(80, 0)));
        games.push_back(NewGame(*members.back(), "会" + Dec(i)));
        ASSERT_NE(games.back(), 0) << i;
        if (club.moved) {
            Move(*members.back(), games.back());
        } else {
            members.back()->Send(WriteMessage(PlayerListQuery{}));
            members.back()->Send(WriteMessage(CellLookQuery{games.back(), 8, 5}));
            ASSERT_EQ(members.back()->Sync(), "aa出错！");
        }
        With([](World& w) { return w.gameClock += 1; });
    }
    for (int k = 0; k < 5; ++k) ASSERT_NE(HoardGame(hoard, k), 0) << k;
    ASSERT_EQ(FreeLords(), 0);
    for (int k = 5; k < 8; ++k) {
        std::string answer;
        const int g = HoardGame(hoard, k, &answer);
        EXPECT_EQ(g != 0, !club.moved) << k << answer;
        if (g == 0) {
            EXPECT_EQ(answer, kNoLord);
        }
    }
    auto newcomer = Connect(MachineOf(70, 0));
    std::string answer;
    const bool allMoved = club.moved && hoard.move;
    EXPECT_EQ(NewGame(*newcomer, "新人", &answer) != 0, !allMoved) << answer;
    if (club.moved) {
        EXPECT_EQ(IndexOf("囤4") == 0, !hoard.move);
    }

    for (int i = 0; i < kMembers; ++i) {
        SCOPED_TRACE(i);
        const bool lost = i >= kMembers - club.lost;
        EXPECT_EQ(IndexOf("会" + Dec(i)) != 0, !lost);
        if (!lost) {
            EXPECT_NE(LordOf(games[static_cast<size_t>(i)]), 0);
        }
        const std::vector<std::string> told = Inbox(*members[static_cast<size_t>(i)]);
        EXPECT_EQ(told, lost ? std::vector{std::string("cc") + kGameGivenToNewcomer} : std::vector<std::string>{});
    }
}

const Club kClubs[] = {
    {"ClubPlaying", true, 0},
    {"ClubReading", false, 4},
};

INSTANTIATE_TEST_SUITE_P(Strangers, ClubBesideHoarders, ::testing::Combine(::testing::ValuesIn(kHoards), ::testing::ValuesIn(kClubs)),
                         [](const ::testing::TestParamInfo<std::tuple<Hoard, Club>>& info) {
                             return std::string(std::get<0>(info.param).name) + "_" + std::get<1>(info.param).name;
                         });


// A stranger holds seventeen lords of a twenty-player server from his network, each game with one
// move made and its connection kept, so that none of them counts among his network's new games.
// Players of another network who have not made a move yet, three behind one router or one alone
// beside an idle game the stranger planted in his network before he came, hold fewer lords than
// the stranger's network does: the stranger, asking for more, is given none of their games, and
// they are told nothing.
struct FewerLords {
    const char* name;
    int players;   // new players of network 81 (one address: behind one router), not moved yet
    bool planted;  // the stranger planted an idle game in network 81 before they came
};

void PrintTo(const FewerLords& fewer, std::ostream* out) { *out << fewer.name; }

class StrangerWithManyLords : public NetworkShares, public ::testing::WithParamInterface<FewerLords> {};

TEST_P(StrangerWithManyLords, TakesNoGameFromANetworkHoldingFewer) {
    constexpr Hoard kPlayedAndKept{"OneMoveEachAndKept", 1, false, true, true};
    const FewerLords& fewer = GetParam();
    for (int k = 0; k < 17; ++k) ASSERT_NE(HoardGame(kPlayedAndKept, k), 0) << k;
    std::vector<std::unique_ptr<RawPeer>> players;
    if (fewer.planted) {
        players.push_back(Connect(MachineOf(81, 200)));
        ASSERT_NE(NewGame(*players.back(), "种"), 0);
        With([](World& w) { return w.gameClock += 1; });
    }
    std::vector<std::string> names;
    for (int i = 0; i < fewer.players; ++i) {
        players.push_back(Connect(MachineOf(81, 0)));
        names.push_back("邻" + Dec(i));
        ASSERT_NE(NewGame(*players.back(), names.back()), 0) << i;
        With([](World& w) { return w.gameClock += 1; });
    }
    // The lords still free go to players of other networks, who play.
    for (int net = 90; FreeLords() > 0; ++net) {
        players.push_back(Connect(MachineOf(net, 0)));
        const int g = NewGame(*players.back(), "别" + Dec(net));
        ASSERT_NE(g, 0);
        Move(*players.back(), g);
    }
    for (int k = 17; k < 19; ++k) {
        std::string answer;
        EXPECT_EQ(HoardGame(kPlayedAndKept, k, &answer), 0) << k;
        EXPECT_EQ(answer, kNoLord);
    }
    for (size_t i = 0; i < players.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(Inbox(*players[i]), std::vector<std::string>{});
    }
    for (const std::string& name : names) EXPECT_NE(LordOf(IndexOf(name)), 0) << name;
}

const FewerLords kFewerLords[] = {
    {"ThreeNotYetMovedBehindOneRouter", 3, false},
    {"ALonePlayerBesideAnIdleGamePlantedInHisNetwork", 1, true},
};

INSTANTIATE_TEST_SUITE_P(Strangers, StrangerWithManyLords, ::testing::ValuesIn(kFewerLords),
                         [](const ::testing::TestParamInfo<FewerLords>& info) { return std::string(info.param.name); });

// A stranger planted an idle game in a lone player's network before he came, and players of
// networks of their own hold every other lord. The player makes his first move and his line
// drops: newcomers from networks of their own, a second after the drop and again before he is
// back, are told that no lord is free, while the server keeps his game for him (five minutes,
// thirty with a password). Back on his machine with its secret within that time, he has his
// lord; away longer without a password, his game is given up, and a newcomer has the lord.
struct Away {
    const char* name;
    bool password;
    int ticks;  // away after the drop
    bool kept;  // the server still keeps his game
};

void PrintTo(const Away& away, std::ostream* out) { *out << away.name; }

class AMovedGame : public NetworkShares, public ::testing::WithParamInterface<Away> {};

TEST_P(AMovedGame, IsNeverGivenToANewcomerWhileItIsKept) {
    const Away& away = GetParam();
    auto planted = Connect(MachineOf(81, 200));
    ASSERT_NE(NewGame(*planted, "种"), 0);
    With([](World& w) { return w.gameClock += 1; });
    auto player = Connect(MachineOf(81, 0));
    const int p = NewGame(*player, "独行");
    ASSERT_NE(p, 0);
    const int lord = LordOf(p);
    const std::string password = away.password ? "right1" : "";
    if (away.password) {
        player->Send(WriteMessage(SetPasswordReport{p, password}));
        ASSERT_EQ(player->Next(), "cc密码设置成功！");
    }
    OneGameEach(40, 18);
    ASSERT_EQ(FreeLords(), 0);
    Move(*player, p);
    ASSERT_TRUE(Leave(player, p));

    auto newcomerFinds = [&](int net) {
        auto newcomer = Connect(MachineOf(net, 0));
        std::string answer;
        const int g = NewGame(*newcomer, "新" + Dec(net), &answer);
        EXPECT_TRUE(g != 0 || answer == kNoLord) << answer;
        return g != 0;
    };
    server.host.clock.AdvanceMs(1000);
    With([](World& w) { return w.gameClock += 1; });
    EXPECT_FALSE(newcomerFinds(22));
    EXPECT_EQ(General(lord).GetOwner(), p);
    if (away.ticks > 30) {
        PassTicks(away.ticks - 1);
        EXPECT_EQ(newcomerFinds(23), !away.kept);
    } else {
        server.host.clock.AdvanceMs((away.ticks - 1) * 1000);
        With([&](World& w) { return w.gameClock += away.ticks - 1; });
    }

    auto back = Connect(MachineOf(81, 0));
    const std::string answer = Resume(*back, "DISK-独行", "独行", password);
    if (away.kept) {
        EXPECT_EQ(MessageKey(answer), "iiff") << answer;
        EXPECT_EQ(General(lord).GetOwner(), IndexOf("独行"));
    } else {
        EXPECT_EQ(answer, "cc没有找到这个昵称，或者此昵称已经被人占用！请重新尝试连接。");
    }
}

const Away kAways[] = {
    {"BackThreeSecondsAfterTheDrop", false, 3, true},
    {"BackAfterFourMinutes", false, 240, true},
    {"WithAPasswordBackAfterNineMinutes", true, 540, true},
    {"AwayFiveMinutesWithoutAPassword", false, kAbandonedAfterTicks + 30, false},
};

INSTANTIATE_TEST_SUITE_P(Strangers, AMovedGame, ::testing::ValuesIn(kAways),
                         [](const ::testing::TestParamInfo<Away>& info) { return std::string(info.param.name); });


// The host restarts a full server (as a signal ends it, and he starts it again): the hoarders'
// games, new when it stopped, are new after it. Newcomers from three other networks are each
// given one of them at once, the youngest first, and a new game of the hoarders' own takes none.
// Games that have made a move are kept while the server keeps a left game, and then given up.
class HoardAcrossARestart : public NetworkShares, public ::testing::WithParamInterface<Hoard> {};

TEST_P(HoardAcrossARestart, IsGivenToNewcomersFromElsewhere) {
    for (int k = 0; k < 20; ++k) ASSERT_NE(HoardGame(GetParam(), k), 0) << k;
    RestartServer();
    if (GetParam().move) return MovedHoardIsKeptUntilGivenUp();
    for (int n = 0; n < 3; ++n) {
        SCOPED_TRACE(n);
        auto newcomer = Connect(MachineOf(70 + n, 0));
        std::string answer;
        EXPECT_NE(NewGame(*newcomer, "新" + Dec(n), &answer), 0) << answer;
        for (int k = 0; k < 20; ++k) EXPECT_EQ(IndexOf("囤" + Dec(k)) != 0, k < 19 - n) << k;
    }
    auto again = Connect(MachineOf(60, 0));
    std::string refusal;
    EXPECT_EQ(NewGame(*again, "囤又", &refusal), 0);
    EXPECT_EQ(refusal, kNoLord);
}

INSTANTIATE_TEST_SUITE_P(Strangers, HoardAcrossARestart, ::testing::ValuesIn(kHoards),
                         [](const ::testing::TestParamInfo<Hoard>& info) { return std::string(info.param.name); });

// A full server of lone players restarts: nineteen new games from networks of their own, one of
// them a player who drops just before, and one game played for ten minutes. A newcomer finds no
// lord to be had at first: each network holds one game, as it did before the restart. The player
// who dropped is back two minutes later and takes up his game. Six minutes after the restart
// the new games whose players have stayed away are given up, and newcomers get their lords; the
// played game stays its player's.
TEST_F(NetworkShares, NewGamesStayNewAcrossARestart) {
    auto played = Connect(MachineOf(39, 0));
    const int p = NewGame(*played, "老手");
    ASSERT_NE(p, 0);
    Move(*played, p);
    PassTicks(600);
    OneGameEach(40, 18);
    auto dropping = Connect(MachineOf(21, 0));
    ASSERT_NE(NewGame(*dropping, "掉线"), 0);
    ASSERT_EQ(FreeLords(), 0);
    played.reset();
    dropping.reset();
    RestartServer();

    auto early = Connect(MachineOf(22, 0));
    std::string answer;
    EXPECT_EQ(NewGame(*early, "早来", &answer), 0);
    EXPECT_EQ(answer, kNoLord);
    PassTicks(120);
    auto back = Connect(MachineOf(21, 0));
    EXPECT_EQ(MessageKey(Resume(*back, "DISK-掉线", "掉线", "")), "iiff");
    PassTicks(240);
    for (int n = 0; n < 3; ++n) {
        auto newcomer = Connect(MachineOf(70 + n, 0));
        EXPECT_NE(NewGame(*newcomer, "新" + Dec(n), &answer), 0) << n << answer;
    }
    EXPECT_NE(LordOf(IndexOf("掉线")), 0);
    EXPECT_NE(LordOf(IndexOf("老手")), 0);
    for (int net = 40; net < 58; ++net) EXPECT_EQ(IndexOf("各" + Dec(net)), 0) << net;
}


// The owner logs in at home and his line drops after the answer, before the new secret reaches
// his machine, twice in a row: it still holds the secret it used. A stranger next door guesses
// wrong at his name each time. The owner's next login, with the secret his machine holds, is let
// in at once. Once the secret given in its place has come and been used, the old one is his
// machine's no more.
TEST_F(NetworkShares, ALineThatDropsBeforeTheNewSecretLeavesTheMachineItsOwn) {
    LeftWithPassword(MachineOf(40, 0), "回家", "right1");
    const std::string held = secrets["DISK-回家"];
    for (int drop = 0; drop < 2; ++drop) {
        SCOPED_TRACE(drop);
        auto line = Connect(MachineOf(40, 0));
        EXPECT_EQ(MessageKey(ResumeWithSecret(*line, "DISK-回家", "回家", "right1", held)), "iiff");
        const int index = IndexOf("回家");
        line.reset();
        ASSERT_TRUE(RunUntil([&] { return !Online(index); }));
        const std::string guess = ResumeWithSecret(*Connect(MachineOf(40, 10 + drop)), "DISK-S", "回家", "guess", "");
        EXPECT_TRUE(guess == kWrongPassword || guess.starts_with(kNameWaits)) << guess;
    }
    auto knowsHeld = [&] {
        const int index = IndexOf("回家");
        return With([&](World& w) { return KnowsMachine(w.playerTable[index], held); });
    };
    auto home = Connect(MachineOf(40, 0));
    EXPECT_EQ(MessageKey(Resume(*home, "DISK-回家", "回家", "right1")), "iiff");
    ASSERT_TRUE(Leave(home, IndexOf("回家")));
    EXPECT_TRUE(knowsHeld());
    home = Connect(MachineOf(40, 0));
    EXPECT_EQ(MessageKey(Resume(*home, "DISK-回家", "回家", "right1")), "iiff");
    EXPECT_FALSE(knowsHeld());
}


// Strangers of sixty networks, or of a hundred and fifty, log in to their own three games with
// the right passwords, each network once in each of two rounds (its first try at the name within ten
// minutes goes ahead at once), without their machines' secrets or with them: each game has logged
// in from four machines, so that each keeps a secret of its own. The owner of another game logs in
// from his own machine, with the secret it holds, as each round's logins wait: he is checked
// within about two checks' time each round, behind no more of the strangers' logins than one of
// each of their games that carries a secret of theirs, and as many of the others (the lanes take
// turns).
struct ManyNetworks {
    const char* name;
    int networks;
    bool withSecrets;
};

void PrintTo(const ManyNetworks& many, std::ostream* out) { *out << many.name; }

class SecretLane : public NetworkShares, public ::testing::WithParamInterface<ManyNetworks> {};

TEST_P(SecretLane, TheOwnersMachineIsCheckedAheadOfStrangersOfManyNetworks) {
    constexpr int kGames = 3;
    constexpr int kMachines = 4;
    const ManyNetworks& many = GetParam();
    // Machine m of game g: the one that made it, and three more.
    auto identity = [](int g, int m) { return "DISK-己" + Dec(g) + (m == 0 ? "" : "-" + Dec(m)); };
    for (int g = 0; g < kGames; ++g) {
        LeftWithPassword(MachineOf(30, 100 + g), "己" + Dec(g), "pw" + Dec(g));
        for (int m = 1; m < kMachines && many.withSecrets; ++m) {
            auto line = Connect(MachineOf(32 + m, g));
            ASSERT_EQ(MessageKey(Resume(*line, identity(g, m), "己" + Dec(g), "pw" + Dec(g))), "iiff");
            ASSERT_TRUE(Leave(line, IndexOf("己" + Dec(g))));
        }
    }
    LeftWithPassword(MachineOf(31, 0), "主人", "right1");
    std::vector<std::unique_ptr<RawPeer>> strangers;
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        // Network n is 127.(100 + n / 100).(1 + n % 100).*, a /24 of its own, and logs in to game
        // n % 3 with the secret of machine n % 12 of it.
        for (int n = 0; n < many.networks; ++n) {
            const int g = n % kGames;
            const std::string machine = identity(g, n % (kGames * kMachines) / kGames);
            strangers.push_back(Connect(MachineOf(100 + n / 100, 250 * (n % 100) + round)));
            ASSERT_TRUE(strangers.back()) << n;
            const int index = Identify(*strangers.back(), 2, machine);
            strangers.back()->Send(WriteMessage(
                ResumeLogin{"己" + Dec(g), "pw" + Dec(g), index, many.withSecrets ? secrets[machine] : ""}));
        }
        // Every login of the round waits, is checked or has been answered.
        auto waiting = [&] {
            return With([](World& w) { return static_cast<int>(w.serverState.waitingLogins.Count()); });
        };
        int answered = 0, replied = 0;
        auto takeAnswers = [&] {
            for (auto& line : strangers) {
                if (!line || !line->HasMessage()) continue;
                answered += MessageKey(line->Next()) == "iiff";
                ++replied;
                line.reset();
            }
        };
        ASSERT_TRUE(RunUntil([&] {
            takeAnswers();
            return waiting() + replied >= many.networks - 2;
        })) << waiting() << " waiting, " << replied << " answered";
        auto owner = Connect(MachineOf(31, 0));
        const int index = Identify(*owner, 2, "DISK-主人");
        owner->Send(WriteMessage(ResumeLogin{"主人", "right1", index, secrets["DISK-主人"]}));
        EXPECT_LE(CountedWhileInLine(*owner, index, takeAnswers, answered), 4 + (many.withSecrets ? 2 * kGames : 0));
        EXPECT_EQ(MessageKey(owner->Next()), "iiff");
        secrets["DISK-主人"] = TakeSecret(*owner);
        ASSERT_TRUE(Leave(owner, IndexOf("主人")));
        strangers.clear();
        server.host.clock.AdvanceMs(10 * 60'000 + 1000);
    }
}

const ManyNetworks kManyNetworks[] = {
    {"SixtyNetworks", 60, false},
    {"AHundredAndFiftyNetworks", 150, false},
    {"SixtyNetworksWithTheirSecrets", 60, true},
};

INSTANTIATE_TEST_SUITE_P(Strangers, SecretLane, ::testing::ValuesIn(kManyNetworks),
                         [](const ::testing::TestParamInfo<ManyNetworks>& info) { return std::string(info.param.name); });

// A stranger holds fifteen games with passwords, each of which has logged in from four machines
// of its own, on a /24 each, so that every machine keeps a secret of its own; and he logs in to
// them again and again from all sixty, each machine with its secret as soon as its last login is
// answered. The owner of another game logs in from his own machine with its secret, twice: each
// time he is checked behind no more than one login of each of the stranger's games, and the two
// that were in check when his came.
TEST_F(NetworkShares, AStrangersMachinesKeepTheOwnerBehindOneLoginOfEachOfHisGames) {
    constexpr int kGames = 15, kMachines = 4;
    struct Machine {
        std::string from, identity, nickname, password;
        std::unique_ptr<RawPeer> line;
    };
    // Machine m of game g is on network 100 + 4g + m. The games are made, and then logged in to
    // from each further machine, all at once.
    std::vector<Machine> machines;
    for (int m = 0; m < kMachines; ++m) {
        for (int g = 0; g < kGames; ++g) {
            const std::string nickname = "他" + Dec(g);
            Machine machine{MachineOf(100 + kMachines * g + m, 0), "DISK-" + nickname + (m == 0 ? "" : "-" + Dec(m)),
                            nickname, "pw" + Dec(g)};
            machine.line = Connect(machine.from);
            ASSERT_TRUE(machine.line);
            if (m == 0) {
                const int index = NewGame(*machine.line, nickname);
                ASSERT_NE(index, 0);
                machine.line->Send(WriteMessage(SetPasswordReport{index, machine.password}));
            } else {
                const int index = Identify(*machine.line, 2, machine.identity);
                machine.line->Send(WriteMessage(ResumeLogin{nickname, machine.password, index}));
            }
            machines.push_back(std::move(machine));
        }
        for (auto machine = machines.end() - kGames; machine != machines.end(); ++machine) {
            if (m == 0) {
                ASSERT_EQ(machine->line->Next(), "cc密码设置成功！");
            } else {
                ASSERT_EQ(MessageKey(machine->line->Next()), "iiff");
                secrets[machine->identity] = TakeSecret(*machine->line);
            }
            ASSERT_TRUE(Leave(machine->line, IndexOf(machine->nickname)));
        }
    }
    LeftWithPassword(MachineOf(31, 0), "主人", "right1");
    int answered = 0;
    auto keepLoggingIn = [&] {
        for (Machine& machine : machines) {
            if (machine.line && !machine.line->HasMessage() && !machine.line->Ended()) continue;
            if (machine.line) {
                const std::string answer = machine.line->Next();
                ASSERT_EQ(MessageKey(answer), "iiff") << answer;
                secrets[machine.identity] = TakeSecret(*machine.line);
                ++answered;
            }
            machine.line = Connect(machine.from);
            ASSERT_TRUE(machine.line);
            const int index = Identify(*machine.line, 2, machine.identity);
            machine.line->Send(
                WriteMessage(ResumeLogin{machine.nickname, machine.password, index, secrets[machine.identity]}));
        }
    };
    auto waiting = [&] { return With([](World& w) { return static_cast<int>(w.serverState.waitingLogins.Count()); }); };
    ASSERT_TRUE(RunUntil([&] {
        keepLoggingIn();
        return waiting() >= kGames * kMachines - 4;
    }));
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        auto owner = Connect(MachineOf(31, 0));
        const int index = Identify(*owner, 2, "DISK-主人");
        owner->Send(WriteMessage(ResumeLogin{"主人", "right1", index, secrets["DISK-主人"]}));
        EXPECT_LE(CountedWhileInLine(*owner, index, keepLoggingIn, answered), kGames + 3);
        EXPECT_EQ(MessageKey(owner->Next()), "iiff");
        secrets["DISK-主人"] = TakeSecret(*owner);
        ASSERT_TRUE(Leave(owner, IndexOf("主人")));
    }
}

// Strangers log in to a game with a password, each from an address of one network, and close
// their connections as soon as their logins wait, while the logins of another network keep both
// checks busy. What waits is bounded by the connections the server holds: no login of a closed
// connection stays in line.
TEST_F(NetworkShares, ALoginWhoseConnectionClosesLeavesTheLine) {
    constexpr int kGames = 3;
    for (int g = 0; g < kGames; ++g) LeftWithPassword(MachineOf(30, 100 + g), "己" + Dec(g), "pw" + Dec(g));
    LeftWithPassword(MachineOf(31, 0), "主人", "right1");
    // The busy network: one login to each of its games at a time, again as each is answered.
    std::vector<std::unique_ptr<RawPeer>> busy(kGames);
    int sent = 0;
    auto keepBusy = [&] {
        for (int g = 0; g < kGames; ++g) {
            std::unique_ptr<RawPeer>& line = busy[static_cast<size_t>(g)];
            if (line && !line->HasMessage() && !line->Ended()) continue;
            line = Connect(MachineOf(30, 200 + sent++ % 40));
            const int index = Identify(*line, 2, "DISK-己" + Dec(g));
            line->Send(WriteMessage(ResumeLogin{"己" + Dec(g), "pw" + Dec(g), index}));
        }
    };
    std::vector<std::string> closed;
    for (int k = 0; k < 120; ++k) {
        keepBusy();
        auto line = Connect(MachineOf(45, k));
        ASSERT_TRUE(line) << k;
        const int index = Identify(*line, 2, "DISK-走" + Dec(k));
        const std::string address = Record(index).clientAddress;
        line->Send(WriteMessage(ResumeLogin{"主人", "guess" + Dec(k), index}));
        ASSERT_TRUE(RunUntil([&] { return With([&](World& w) { return AwaitsPasswordCheck(w, address); }); })) << k;
        line.reset();
        ASSERT_TRUE(RunUntil([&] { return !Online(index); })) << k;
        closed.push_back(address);
        // Past the name's wait, which each guess makes longer.
        server.host.clock.AdvanceMs(31'000);
    }
    const int stillWaiting = With([&](World& w) {
        return static_cast<int>(std::count_if(closed.begin(), closed.end(), [&](const std::string& address) {
            return AwaitsPasswordCheck(w, address);
        }));
    });
    // One or two may be in check still, which runs to its end.
    EXPECT_LE(stillWaiting, 2);
    busy.clear();
    auto owner = Connect(MachineOf(31, 0));
    EXPECT_EQ(MessageKey(Resume(*owner, "DISK-主人", "主人", "right1")), "iiff");
}

// Strangers fill every connection the server holds, one from each of many networks, and log in
// to their own games, a dozen of them with their machines' secrets, so that the owner of another
// game, logging in from his own machine with its secret, waits for his check behind theirs.
// A newcomer then needs room: he is given a stranger's connection, never the owner's, who is let
// in.
TEST_F(NetworkShares, AnOwnersLoginWithHisSecretKeepsItsConnectionWhileItWaits) {
    constexpr int kGames = 3, kMachines = 4;
    for (int g = 0; g < kGames; ++g) LeftWithPassword(MachineOf(30, 100 + g), "己" + Dec(g), "pw" + Dec(g));
    LeftWithPassword(MachineOf(31, 0), "主人", "right1");
    // Each of the strangers' games is logged in to from machines of their own, which keep their secrets.
    std::vector<std::pair<int, std::string>> strangerSecrets;  // game, secret
    for (int g = 0; g < kGames; ++g)
        for (int m = 1; m < kMachines; ++m) {
            auto line = Connect(MachineOf(32 + m, g));
            std::string secret;
            ASSERT_EQ(MessageKey(ResumeWithSecret(*line, "DISK-他" + Dec(m), "己" + Dec(g), "pw" + Dec(g), "", &secret)),
                      "iiff");
            strangerSecrets.emplace_back(g, secret);
            ASSERT_TRUE(Leave(line, IndexOf("己" + Dec(g))));
        }
    // Network n is 127.(100 + n / 100).(1 + n % 100).*, a /24 of its own.
    const int connections = Settings{}.maxConnections;
    std::vector<std::unique_ptr<RawPeer>> strangers;
    for (int n = 0; n < connections; ++n) {
        strangers.push_back(Connect(MachineOf(100 + n / 100, 250 * (n % 100))));
        ASSERT_TRUE(strangers.back()) << n;
        const int g = n % kGames;
        const int index = Identify(*strangers.back(), 2, "DISK-己" + Dec(g));
        const std::string secret = n < static_cast<int>(strangerSecrets.size()) ? strangerSecrets[static_cast<size_t>(n)].second : "";
        if (n < 60) strangers.back()->Send(WriteMessage(ResumeLogin{"己" + Dec(g), "pw" + Dec(g), index, secret}));
    }
    auto owner = Connect(MachineOf(31, 0));
    ASSERT_TRUE(owner);
    const int index = Identify(*owner, 2, "DISK-主人");
    const std::string address = Record(index).clientAddress;
    owner->Send(WriteMessage(ResumeLogin{"主人", "right1", index, secrets["DISK-主人"]}));
    ASSERT_TRUE(RunUntil([&] { return With([&](World& w) { return AwaitsPasswordCheck(w, address); }); }));
    auto newcomer = Connect(MachineOf(99, 0));
    EXPECT_TRUE(newcomer);
    EXPECT_EQ(MessageKey(owner->Next()), "iiff");
}

// The host stops the server (a signal, or he closes it) while strangers of sixty networks have
// logins to their games waiting for their password checks: the server ends without checking
// them, and those in check when it began are the last.
TEST_F(NetworkShares, AServerThatStopsChecksNoMoreOfTheLoginsThatWait) {
    constexpr int kGames = 3, kNetworks = 60;
    for (int g = 0; g < kGames; ++g) LeftWithPassword(MachineOf(30, 100 + g), "己" + Dec(g), "pw" + Dec(g));
    std::vector<std::unique_ptr<RawPeer>> lines;
    for (int n = 0; n < kNetworks; ++n) {
        lines.push_back(Connect(MachineOf(100 + n, 0)));
        ASSERT_TRUE(lines.back()) << n;
        const int index = Identify(*lines.back(), 2, "DISK-己" + Dec(n % kGames));
        lines.back()->Send(WriteMessage(ResumeLogin{"己" + Dec(n % kGames), "pw" + Dec(n % kGames), index}));
    }
    auto waiting = [&] { return With([](World& w) { return static_cast<int>(w.serverState.waitingLogins.Count()); }); };
    ASSERT_TRUE(RunUntil([&] { return waiting() >= kNetworks / 2; }));
    const int before = waiting();
    server.game.world.workerThreads.StopAndJoin();
    EXPECT_GE(waiting(), before - 2);
}

}  // namespace
}  // namespace lc

namespace lc {
namespace {

// Logins closed before their password checks, while strangers of many networks keep both checks
// busy: the networks 127.(100 + n / 100).(1 + n % 100).*, a /24 each, log in to their own games.
class UncheckedLogins : public NetworkShares {
protected:
    static constexpr int kGames = 3, kBusyNetworks = 40;

    UncheckedLogins() {
        for (int g = 0; g < kGames; ++g) LeftWithPassword(MachineOf(30, 100 + g), "己" + Dec(g), "pw" + Dec(g));
    }

    // Strangers' logins fill the line anew.
    void KeepChecksBusy() {
        busy_.clear();
        for (int n = 0; n < kBusyNetworks; ++n) {
            busy_.push_back(Connect(MachineOf(100 + n / 100, 250 * (n % 100))));
            ASSERT_TRUE(busy_.back()) << n;
            const int g = n % kGames;
            const int index = Identify(*busy_.back(), 2, "DISK-己" + Dec(g));
            busy_.back()->Send(WriteMessage(ResumeLogin{"己" + Dec(g), "pw" + Dec(g), index}));
        }
    }
    // Their connections close, and their logins with them.
    void StopBusy() { busy_.clear(); }

    bool InLine(const std::string& address) {
        return With([&](World& w) {
            return w.serverState.waitingLogins.Any([&](const WaitingLogin& login) { return login.sender == address; });
        });
    }

    // A login from that address, on a connection of its own, that waits in line for its check:
    // the connection, its placeholder in `index`. The answer is reported when it was answered at
    // once instead.
    std::unique_ptr<RawPeer> WaitingLoginFrom(const std::string& from, const std::string& nickname,
                                              const std::string& password, int& index) {
        auto line = Connect(from);
        EXPECT_TRUE(line);
        if (!line) return line;
        index = Identify(*line, 2, "DISK-别处");
        const std::string address = Record(index).clientAddress;
        line->Send(WriteMessage(ResumeLogin{nickname, password, index}));
        EXPECT_TRUE(RunUntil([&] { return line->HasMessage() || line->Ended() || InLine(address); }));
        if (!InLine(address)) {
            ADD_FAILURE() << nickname << " from " << from << " was answered before his check: " << line->Next();
            return nullptr;
        }
        return line;
    }

private:
    std::vector<std::unique_ptr<RawPeer>> busy_;
};

// How a closed login goes, and how long the owner waits before he tries again.
struct ClosedLogins {
    const char* name;
    int64_t retryAfterMs;
};

void PrintTo(const ClosedLogins& closed, std::ostream* out) { *out << closed.name; }

class OwnerOnASecondComputer : public UncheckedLogins, public ::testing::WithParamInterface<ClosedLogins> {};

// The owner of a game with a password logs in from his second computer, which has no secret of
// his game's, and his login waits behind strangers' for its check. Six times it is closed before
// its check: twice by him, twice by a line that drops, twice to make room for a newcomer from his
// network when strangers of 176 networks fill the server. None was a failed attempt nor a guess
// at his name: his next login, with the same right password, gets in.
TEST_P(OwnerOnASecondComputer, IsLetInAfterLoginsClosedBeforeTheirChecks) {
    LeftWithPassword(MachineOf(31, 0), "主人", "right1");
    const std::string second = MachineOf(31, 5);
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        KeepChecksBusy();
        int index = 0;
        auto line = WaitingLoginFrom(second, "主人", "right1", index);
        ASSERT_TRUE(line);
        const std::string address = Record(index).clientAddress;
        std::vector<std::unique_ptr<RawPeer>> newcomers;
        switch (round % 3) {
            case 0: line.reset(); break;
            case 1: line->Drop(); break;
            case 2:
                // Each of its own network; once the server is full, each closes another's
                // connection, which has not said who it is, until one comes from his network.
                for (int n = 0; n < Settings{}.maxConnections; ++n)
                    newcomers.push_back(Connect(MachineOf(150 + n / 100, 250 * (n % 100))));
                newcomers.push_back(Connect(MachineOf(31, 9)));
                EXPECT_TRUE(newcomers.back());
                EXPECT_NE(line->Next().find("连线已让给新来的玩家"), std::string::npos);
                break;
        }
        ASSERT_TRUE(RunUntil([&] { return !Online(index); }));
        EXPECT_FALSE(InLine(address));
        StopBusy();
        Live().host.clock.AdvanceMs(GetParam().retryAfterMs);
    }
    auto line = Connect(second);
    EXPECT_EQ(MessageKey(Resume(*line, "DISK-别处", "主人", "right1")), "iiff");
}

const ClosedLogins kClosedLogins[] = {
    {"TryingAgainAtOnce", 0},
    {"TryingAgainAfterTheNamesLongestWait", 31'000},
};

INSTANTIATE_TEST_SUITE_P(Strangers, OwnerOnASecondComputer, ::testing::ValuesIn(kClosedLogins),
                         [](const ::testing::TestParamInfo<ClosedLogins>& info) { return std::string(info.param.name); });

// A stranger on one address guesses at five games at once: while his guesses wait, he has no
// sixth. He closes them before their checks, which gains him nothing and costs him nothing; then
// five guesses that are checked, each told it is wrong, and his address waits.
TEST_F(UncheckedLogins, AStrangerWhoClosesBeforeTheChecksGainsNoGuesses) {
    for (int g = 0; g < 6; ++g) LeftWithPassword(MachineOf(32, g), "客" + Dec(g), "right" + Dec(g));
    const std::string stranger = MachineOf(45, 0);
    KeepChecksBusy();
    std::vector<std::unique_ptr<RawPeer>> waiting;
    std::vector<int> indices(5);
    for (int g = 0; g < 5; ++g) {
        waiting.push_back(WaitingLoginFrom(stranger, "客" + Dec(g), "guess", indices[static_cast<size_t>(g)]));
        ASSERT_TRUE(waiting.back()) << g;
    }
    auto sixth = Connect(stranger);
    EXPECT_EQ(Resume(*sixth, "DISK-别处", "客5", "guess"), kAddressWaits);
    waiting.clear();
    for (const int index : indices) ASSERT_TRUE(RunUntil([&] { return !Online(index); }));
    StopBusy();
    for (int g = 0; g < 5; ++g) {
        auto line = Connect(stranger);
        EXPECT_EQ(Resume(*line, "DISK-别处", "客" + Dec(g), "guess"), kWrongPassword) << g;
    }
    auto last = Connect(stranger);
    EXPECT_EQ(Resume(*last, "DISK-别处", "客5", "guess"), kAddressWaits);
}

}  // namespace
}  // namespace lc
