// Seeking talent: the limit of generals, the spirit in the wilderness, the fee and the visit.
#include <cstdio>

#include "actions/recruiting.h"
#include "world_actions_fixture.h"

namespace lc::testing {
namespace {

class Recruiting : public WorldActions {};

TEST_F(Recruiting, LimitSpiritAndWildernessDecideWhetherTheVisitGoes) {
    struct Case {
        const char* name;
        int generalCount;
        int score;
        bool spirit;
        int x, y;
        const char* refusal;  // nullptr: the visit goes
    };
    const Case cases[] = {
        {"ThreeFoundAtScoreZero", 3, 0, false, 1, 3, "你的临战经验积累太少，暂时不能招贤纳士！"},
        {"TwoFound", 2, 0, false, 1, 3, nullptr},
        {"Score200AllowsFour", 3, 200, false, 1, 3, nullptr},
        {"Score399StillFour", 4, 399, false, 1, 3, "你的临战经验积累太少，暂时不能招贤纳士！"},
        {"SpiritInTheWilderness", 1, 0, true, 1, 1, "你已经拥有了最强的战士，还到这里来找什么？！"},
        {"SpiritInACity", 1, 0, true, 1, 3, nullptr},
        {"NoSpiritInTheWilderness", 1, 0, false, 8, 6, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        W().ownGenerals.Clear();
        const int visitor = AddGeneral(100);
        const int other = AddGeneral(200);
        General(other).SetMapX(4);  // a general on duty counts too
        if (c.spirit) General(other).SetCategory(3);
        W().profile.SetGeneralCount(c.generalCount);
        W().profile.SetScore(c.score);
        W().profile.SetGold(120);
        StandAt(c.x, c.y);
        ShowCityActionMenu(*game, visitor);
        W().localPlayer.busy = 0;
        TakeSounds();
        Choose(1);
        if (c.refusal != nullptr) {
            EXPECT_EQ(TakeSounds(), Texts{"ban"});
            EXPECT_EQ(Display(), c.refusal);
            EXPECT_EQ(Gold(), 120);
            EXPECT_TRUE(Sent().empty());
        } else {
            EXPECT_EQ(Gold(), 70);
            const int ranks = General(visitor).GetLevel() + General(other).GetLevel();
            const int fame = General(visitor).GetFame() + General(other).GetFame();
            char visit[64];
            std::snprintf(visit, sizeof visit, "ll%3d%8d%4d%4d", 100, 70, ranks, fame);
            EXPECT_EQ(Sent(), Texts{visit});
            EXPECT_EQ(Window().ItemText(Control::SelectionList, 0), "黄金70两，你要让" + General(visitor).GetName() + "做什么？");
        }
    }
}

TEST_F(Recruiting, AnswerAddsTheGeneralAtFullStrength) {
    const int visitor = AddGeneral(100);
    W().profile.SetGeneralCount(1);
    ShowCityActionMenu(*game, visitor);
    Choose(1);
    ASSERT_EQ(Sent().size(), 1u);
    server.Send(GeneralRecruited{150, 1, 3});
    ASSERT_TRUE(RunUntil([&] { return W().ownGenerals.Count() == 2; }));
    EXPECT_EQ(General(2).GetId(), 150);
    EXPECT_EQ(General(2).GetHp(), General(2).GetMaxHp());
    EXPECT_EQ(W().profile.GetGeneralCount(), 2);
    EXPECT_EQ(Gold(), 450);
}

}  // namespace
}  // namespace lc::testing
