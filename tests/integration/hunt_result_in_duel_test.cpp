// A client reports the end of a hunt in the middle of a duel against another player. A hunt that
// he is not in ends nothing: the duel goes on on the server, and leaving it then costs what
// leaving a duel costs.
#include "player_duel.h"

namespace lc {
namespace {

using testing::DisplayOf;
using testing::RunUntil;

constexpr int kGold = 5000;
constexpr int kBeastKind = 20;

class HuntResultInADuel : public testing::PlayerDuel {};

TEST_F(HuntResultInADuel, EndsNoDuelAndLeavingItStillCosts) {
    ASSERT_NO_FATAL_FAILURE(Challenge());
    SendOutBoth();
    host.Locked([&](World& w) { return w.playerTable[ia].gold = kGold; });
    const auto [x, y] = a->Locked([](World& w) { return std::pair{w.profile.GetMapX(), w.profile.GetMapY()}; });
    for (const int result : {1, -1})
        ASSERT_TRUE(a->headless.client->Send(WriteMessage(HuntResultReport{ia, result, x, y, kBeastKind})));
    // A text that 张三 sends after them: once 李四 shows it, the server has handled both reports.
    ASSERT_TRUE(a->headless.client->Send(WriteMessage(PeerText{ia, ib, "随后"})));
    ASSERT_TRUE(RunUntil([&] { return DisplayOf(*b) == "随后"; }));
    EXPECT_EQ(ServerPlayer(ia).state, 1);
    EXPECT_EQ(ServerPlayer(ia).opponentId, ib);
    EXPECT_EQ(ServerPlayer(ib).state, 1);

    a->headless.client->Close();
    ASSERT_TRUE(RunUntil([&] { return ServerPlayer(ia).clientAddress.empty(); }));
    EXPECT_LT(ServerPlayer(ia).gold, kGold) << "leaving the duel costs its penalty";
}

}  // namespace
}  // namespace lc
