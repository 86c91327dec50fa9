// Courting: the band's rank limit, the fee at confirmation and the request.
#include <algorithm>
#include <cstdio>

#include "world_actions_fixture.h"

namespace lc::testing {
namespace {

// Builds a band of own generals with a chosen rank sum and shows one roster general in the talents
// list, so that Choose(1) courts him.
class Courting : public WorldActions {
protected:
    // Own generals whose ranks add up to rankSum; the first one courts.
    void Band(int rankSum) {
        W().ownGenerals.Clear();
        while (rankSum > 0) {
            // Ids run 100, 101 and on by count. A sum of 111 gives eleven generals of rank 10 and
            // one of rank 1.
            const int p = AddGeneral(100 + W().ownGenerals.Count());
            General(p).SetLevel(std::min(rankSum, 10));
            rankSum -= 10;
        }
        // The first own general is the one who courts.
        W().chosenGeneral = General(1).GetId();
    }
    // A roster general of the rank, other than the own ones.
    int RosterOfRank(int rank) {
        for (int id = 300; id <= W().roster.Count(); ++id)
            if (W().roster[id].GetLevel() == rank) return id;
        // Returns 0 when no roster general has the rank; callers assert against it.
        return 0;
    }
    void ShowTalents(int id) {
        // Row 0 is a header; row 1 carries the courted id as its data.
        std::vector<ListItem> items = {{"header", 0}, {W().roster[id].GetName() + "_乙", id}};
        Window().SetItems(Control::SelectionList, items, 0);
        W().listMode = ListMode::Talents;
    }
};

// The band's rank sum plus the courted rank may reach 120 and no more: 110 + 10 and 111 + 9 pass,
// while 111 + 10 does not. The fee is 50 gold, so 49 plays broken.
TEST_F(Courting, RankLimitAndFee) {
    struct Case {
        const char* name;
        int rankSum;
        int courtedRank;
        int gold;
        bool sent;
        Texts sounds;
    };
    const Case cases[] = {
        {"ExactlyTheLimit", 110, 10, 50, true, {"lure"}},
        {"OneOver", 111, 10, 500, false, {"ban"}},
        {"LowerRankFits", 111, 9, 500, true, {"lure"}},
        {"TooLittleGold", 20, 5, 49, false, {"broken"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Band(c.rankSum);
        const int courted = RosterOfRank(c.courtedRank);
        ASSERT_NE(courted, 0);
        W().profile.SetGold(c.gold);
        ShowTalents(courted);
        Choose(1);
        EXPECT_EQ(TakeSounds(), c.sounds);
        if (c.sent) {
            EXPECT_EQ(Gold(), c.gold - 50);
            char request[64];
            // The player id is 6 wide, then the courter's id and the courted id are 3 wide each.
            std::snprintf(request, sizeof request, "mm%6djj%3d%3d", kPlayer, General(1).GetId(), courted);
            EXPECT_EQ(Sent(), Texts{request});
        } else {
            EXPECT_EQ(Gold(), c.gold);
            EXPECT_TRUE(Sent().empty());
        }
        // Only the OneOver case refuses on rank, and only it writes this text.
        if (c.rankSum == 111 && !c.sent) {
            EXPECT_EQ(Display(), "张三想花重金拢络" + W().roster[courted].GetName() +
                                     "，可是手下将士觉得帐下已经人才济济，无需多此一举，劳民伤财。张三只得作罢。");
        }
        EXPECT_EQ(W().listMode, ListMode::Talents);  // the list stays for another try
    }
}

TEST_F(Courting, SuccessBringsTheGeneralExhausted) {
    Band(10);
    const int courted = RosterOfRank(5);
    ShowTalents(courted);
    Choose(1);
    ASSERT_EQ(Sent().size(), 1u);
    // The server's answer arrives over the connection, so the test waits for the second own
    // general.
    server.Send(CourtingSuccess{courted, "你拢络了他"});
    ASSERT_TRUE(RunUntil([&] { return W().ownGenerals.Count() == 2; }));
    EXPECT_EQ(General(2).GetId(), courted);
    // The courted general joins with 1 hp and no troops.
    EXPECT_EQ(General(2).GetHp(), 1);
    EXPECT_EQ(General(2).GetTroops(), 0);
}

TEST_F(Courting, AGeneralNoLongerInTheBandCourtsNobody) {
    Band(10);
    W().chosenGeneral = 5;  // the roster id of none of the band
    ShowTalents(RosterOfRank(5));
    Choose(1);
    // A courter who is not among the own generals is refused before the fee, so gold stays at 500.
    EXPECT_EQ(TakeSounds(), Texts{"ban"});
    EXPECT_EQ(Gold(), 500);
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace lc::testing
