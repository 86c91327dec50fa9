// 张三's officer, lightly hit by 李四's lord, loses heart in the turn; 张三 presses Esc at the
// first, the middle or the last step of his staging of it. The flight is drawn first: an officer
// quick enough to always get away (speed 250) gets away, and one who never can (speed 1) goes
// over. Either way Esc sounds a try, and gives nothing away before the staging tells it. Then 张三
// stays to the end of the telling, or his line is cut at once: both screens and the server hold
// the same outcome.
#include <algorithm>

#include "player_duel.h"

namespace lc {
namespace {

using testing::DisplayOf;
using testing::ListModeOf;
using testing::PressEnterOnRow;
using testing::RunUntil;

constexpr int kOfficer = 6;  // 蔡瑁, no lord

struct Flight {
    std::string name;
    int speed;
    int step;  // of 张三's staging, when he presses Esc
    bool lineCut;  // right after
};

std::ostream& operator<<(std::ostream& out, const Flight& c) { return out << c.name; }

std::vector<Flight> AllFlights() {
    std::vector<Flight> cases;
    for (const auto& [speed, speedName] : {std::pair{250, "Quick"}, std::pair{1, "Slow"}})
        for (const int step : {0, 40, 79})
            for (const bool cut : {false, true})
                cases.push_back({std::string(speedName) + "OfficerFleesAtStep" + std::to_string(step) +
                                     (cut ? "_ThenLineCut" : "_ThenStays"),
                                 speed, step, cut});
    return cases;
}

bool Heard(testing::Instance& i, const std::string& sound) {
    const auto& effects = i.headless.audio.effects;
    return std::any_of(effects.begin(), effects.end(), [&](const auto& file) { return file.stem().string() == sound; });
}

bool ListHas(testing::Instance& i, int general) {
    return i.Locked([&](World& w) {
        return std::any_of(w.ownGenerals.begin(), w.ownGenerals.end(), [&](const GameEntity& g) { return g.GetId() == general; });
    });
}

class FlightBeforeTheLossOfHeart : public testing::PlayerDuel, public ::testing::WithParamInterface<Flight> {};

TEST_P(FlightBeforeTheLossOfHeart, TheFlightIsDrawnFirstOnBothScreensAndTheServer) {
    const Flight& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(GiveOfficer(*a, ia, kOfficer));
    ASSERT_NO_FATAL_FAILURE(Challenge());
    PressEnterOnRow(*a, 2);
    PressEnterOnRow(*b, 1);
    ASSERT_TRUE(BothIn(ListMode::BattleActions));
    BreakTheOfficersHeart();
    a->Locked([&](World& w) { return w.ownFighter.SetSpeed(c.speed), 0; });
    PressEnterOnRow(*b, 1);
    PressEnterOnRow(*a, 1);
    ASSERT_TRUE(BothIn(ListMode::TurnRunning));
    ASSERT_EQ(a->Locked([](World& w) { return w.ownFighter.GetStatus(); }), 0) << "lightly hit";
    ASSERT_EQ(a->Locked([](World& w) { return w.turnOutcome.ownFall; }), kOfficer) << "he has lost heart";

    testing::StageTo(*a, c.step);
    ASSERT_EQ(ListModeOf(*a), ListMode::TurnRunning);
    a->headless.audio.effects.clear();
    ASSERT_TRUE(a->headless.window.SetFocus(Control::DisplayBox));
    ASSERT_TRUE(a->headless.window.PressKey(Control::DisplayBox, vk::kEscape));
    EXPECT_TRUE(Heard(*a, "escpre"));
    EXPECT_FALSE(Heard(*a, "ban")) << "Esc tells nothing before the staging does";
    const bool away = c.speed > 200;
    ASSERT_EQ(a->Locked([](World& w) { return w.turnOutcome.ownFall; }), away ? 0 : kOfficer);
    if (c.lineCut) {
        ASSERT_NO_FATAL_FAILURE(testing::LetTheLineCarryWhatWasSent(*a, host, ia));
        a->headless.client->Close();
        ASSERT_TRUE(RunUntil([&] { return ServerPlayer(ia).clientAddress.empty(); }));
    } else {
        Stage(*a);
        ASSERT_TRUE(RunUntil([&] { return ListModeOf(*a) == ListMode::Generals; })) << DisplayOf(*a);
    }
    Stage(*b);
    ASSERT_TRUE(RunUntil([&] { return b->Locked([](World& w) { return w.localPlayer.wins; }) == 1; })) << DisplayOf(*b);

    const GameEntity officer = ServerGeneral(kOfficer);
    if (away) {
        EXPECT_EQ(officer.GetOwner(), ia);
        EXPECT_NE(DisplayOf(*b).find("落荒而逃"), std::string::npos) << DisplayOf(*b);
        EXPECT_FALSE(ListHas(*b, kOfficer));
        if (!c.lineCut) {
            EXPECT_EQ(a->Locked([](World& w) { return w.localPlayer.escapes; }), 1);
            EXPECT_TRUE(ListHas(*a, kOfficer));
            EXPECT_EQ(officer.GetHp(), OwnGeneral(*a, 2).GetHp());
        }
    } else {
        EXPECT_EQ(officer.GetOwner(), ib);
        EXPECT_TRUE(ListHas(*b, kOfficer));
        if (!c.lineCut) {
            EXPECT_EQ(a->Locked([](World& w) { return w.localPlayer.surrenders; }), 1);
            EXPECT_FALSE(ListHas(*a, kOfficer));
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Flights, FlightBeforeTheLossOfHeart, ::testing::ValuesIn(AllFlights()),
                         [](const ::testing::TestParamInfo<Flight>& info) { return info.param.name; });

}  // namespace
}  // namespace lc
