// What plays a new game (it has then made its move, and is its player's while he is away) and
// what does not: a move or a world action the server takes plays it; a look, a list, a password,
// a chat setting, and anything the server turns away, plays nothing. Over real TCP, each case a
// new player whose one message is sent as a client would send it.
#include <gtest/gtest.h>

#include <functional>

#include "platform/text.h"
#include "server/login_server.h"

namespace lc {
namespace {

using testing::LoginServer;
using testing::WireClient;

// The message of player p, whose lord is `lord`, beside player 乙 whose lord is `other`.
struct Played {
    const char* name;
    std::function<std::string(int p, int lord, int other)> message;
    bool plays;
};

void PrintTo(const Played& played, std::ostream* out) { *out << played.name; }

class PlayedGames : public ::testing::TestWithParam<Played> {};

TEST_P(PlayedGames, OnlyWhatTheServerTakesPlaysAGame) {
    LoginServer server;
    WireClient& other = server.Connect();
    const int o = server.NewPlayer(other, "乙", "DISK-乙");
    WireClient& client = server.Connect();
    const int p = server.NewPlayer(client, "甲", "DISK-甲");
    auto lordOf = [&](int index) {
        return server.WithWorld([&](World& w) {
            for (const GameEntity& general : w.roster)
                if (general.GetOwner() == index) return general.GetId();
            return 0;
        });
    };
    server.WithWorld([](World& w) { w.beasts.Clear(); });
    client.Send(GetParam().message(p, lordOf(p), lordOf(o)));
    EXPECT_EQ(LoginServer::Sync(client), "aa出错！");
    EXPECT_EQ(server.WithWorld([&](World& w) { return w.playerTable[p].newGamePlayed; }), GetParam().plays);
}

std::string I(int index) { return Fixed(index, 6); }

const Played kPlayed[] = {
    // Taken: played.
    {"AMove", [](int p, int, int) { return WriteMessage(MoveRequest{p, 7, 6, 0, 100}); }, true},
    {"AStance", [](int p, int, int) { return WriteMessage(StanceReport{p, 3}); }, true},
    {"ACureOfHisLord", [](int p, int lord, int) { return WriteMessage(GeneralCareReport{p, lord, 50, 100, 400}); }, true},
    {"ABattlefieldSearch", [](int p, int, int) { return WriteMessage(BattlefieldSearchRequest{p, 8, 6}); }, true},
    {"AChallenge", [](int, int, int) { return WriteMessage(ChallengeRequest{60, "乙"}); }, true},
    // What plays nothing by its nature.
    {"ALook", [](int p, int, int) { return WriteMessage(CellLookQuery{p, 8, 5}); }, false},
    {"APlayerList", [](int, int, int) { return WriteMessage(PlayerListQuery{}); }, false},
    {"ABeastList", [](int p, int, int) { return WriteMessage(BeastHuntRequest{p, 0, 0}); }, false},
    {"AChatSetting", [](int p, int, int) { return WriteMessage(ChatAcceptReport{p, 0}); }, false},
    // Turned away: plays nothing.
    {"AReportNoHandlerTakes", [](int p, int, int) { return "mm" + I(p) + "zz"; }, false},
    {"ACureOfAnotherPlayersGeneral",
     [](int p, int, int other) { return WriteMessage(GeneralCareReport{p, other, 50, 100, 400}); }, false},
    {"AMoveOffTheMap", [](int p, int, int) { return WriteMessage(MoveRequest{p, 9, 9, 0, 100}); }, false},
    {"AHuntWhereNoBeastIs", [](int p, int, int) { return WriteMessage(BeastHuntRequest{p, 5, 5}); }, false},
    {"AChallengeToNobody", [](int, int, int) { return WriteMessage(ChallengeRequest{60, "无人"}); }, false},
    {"ATournamentWhereNoArenaIs",
     [](int p, int lord, int) { return WriteMessage(TournamentEntryRequest{p, lord, 60, 3, 3}); }, false},
    {"AnAttackOnACityNobodyHolds",
     [](int p, int lord, int) { return WriteMessage(CityAttackRequest{p, 8, 5, lord}); }, false},
    {"ACourtingByAnotherPlayersGeneral",
     [](int p, int lord, int other) { return WriteMessage(CourtingRequest{p, other, lord}); }, false},
    {"AnOccupationWhereHeIsNot", [](int p, int, int) { return "mm" + I(p) + "ff35"; }, false},
    {"ABattlefieldSearchOffTheMap",
     [](int p, int, int) { return WriteMessage(BattlefieldSearchRequest{p, 9, 9}); }, false},
    {"ATimeoutWithNobody", [](int p, int, int) { return WriteMessage(OpponentTimeout{p, p}); }, false},
};

INSTANTIATE_TEST_SUITE_P(Messages, PlayedGames, ::testing::ValuesIn(kPlayed),
                         [](const ::testing::TestParamInfo<Played>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lc
