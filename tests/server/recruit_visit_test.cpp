/*
 * Checks ResolveRecruitVisit, in which a player at (1, 3) sends general 30 to find and win over
 * another general. Make rewrites every roster entry with the same values so the random draws
 * cannot change the result, then gives the visitor back to the player. Visit encodes a
 * RecruitVisit from the player's connection and returns what that player received. The tests cover
 * the outcome for each kind of candidate, the exact number of draws taken, a search from a
 * garrisoned visitor's city, and requests that are dropped without any change.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/random.h"
#include "server/recruit_visit.h"
#include "protocol/wire_messages.h"
#include "server/world_server.h"

namespace lc {
namespace {

using testing::Messages;

constexpr int kVisitor = 30;
constexpr int kChengdu = 8;  // province of 成都 (1, 3), where the player stands
constexpr int kXuchang = 9;  // province of 许昌 (3, 4)

// What every other general of the roster is like in a case: all alike, so that whichever the
// draws hit, the outcome is the same.
struct Candidate {
    // By default the candidate is an ordinary general of faction 1 with no loyalty or fame, rank 1
    // and rarity 1, standing in the player's province.
    int category = 0, faction = 1, loyalty = 0, rank = 1, fame = 0, rarity = 1, province = kChengdu;
};
struct Visitor {
    int category = 0, faction = 1, prestige = 50;
};

class RecruitVisits : public ::testing::Test {
protected:
    void SetUp() override {
        // The last two arguments are the player's map position, (1, 3), which the join reports
        // echo back.
        player = server.AddPlayer("甲", 0, true, 1, 3);
        Make({}, {});
    }
    // The loop also resets the visitor to owner 0, so the visitor must be re-owned after it.
    // Placing every general at (0, 0) leaves the visitor ungarrisoned, so the search uses the
    // player's province.
    void Make(const Candidate& c, const Visitor& v) {
        ws.With([&](World& w) {
            for (GameEntity& g : w.roster) {
                g.SetOwner(0);
                g.SetHp(50);
                g.SetMapX(0);
                g.SetMapY(0);
                g.SetCategory(c.category);
                g.SetFaction(c.faction);
                g.SetLoyalty(c.loyalty);
                g.SetLevel(c.rank);
                g.SetFame(c.fame);
                g.SetRarity(c.rarity);
                g.SetSeries(c.province);
            }
            GameEntity& visitor = w.roster[kVisitor];
            visitor.SetOwner(player);
            visitor.SetCategory(v.category);
            visitor.SetFaction(v.faction);
            visitor.SetPrestige(v.prestige);
        });
    }
    Messages Visit(int gold = 500, int rankSum = 0, int fameSum = 0, int general = kVisitor) {
        // Passing the player's own address ties the request to his connection; other addresses are
        // dropped.
        ResolveRecruitVisit(ws.game(), WriteMessage(RecruitVisit{general, gold, rankSum, fameSum}), server.AddressOf(player));
        return server.ReceivedBy(player);
    }

    testing::WorldServer ws;
    testing::ServerWithPlayers& server = ws.server;
    int player = 0;
};

struct OutcomeCase {
    const char* name;
    Candidate candidate;
    Visitor visitor;
    // The positional initializers in kOutcomes follow this order: rankSum, fameSum, finalStage,
    // gold, score.
    int rankSum = 0, fameSum = 0, finalStage = 0, gold = 500, score = 0;
    const char* outcome;  // "iicc" joined, else a piece of the refusal text
};

// Examples of the limits: a rank sum of 95 plus rank 5 gives 100 and is accepted, while rank 6
// gives 101 and is refused. A fame sum of 12 plus 3 gives 15 and is accepted, while 12 plus 4
// gives 16 and is refused. A spirit needs final stage 1, gold of 50000 and a score of 100000;
// 49999 gold or 99999 score is refused.
const OutcomeCase kOutcomes[] = {
    {"AppealFortyAgainstLoyaltyEightyTopRank", {.faction = 2, .loyalty = 80, .rank = 10}, {.faction = 1}, 0, 0, 0, 500, 0,
     "，可是对方拒绝加入。"},
    {"SameFactionAppealSixtyAgainstLoyaltySixty", {.loyalty = 60, .rank = 9}, {}, 0, 0, 0, 500, 0, "iicc"},
    {"RankSumReachesExactlyOneHundred", {.rank = 5}, {}, 95, 0, 0, 500, 0, "iicc"},
    {"RankSumWouldPassOneHundred", {.rank = 6}, {}, 95, 0, 0, 500, 0, "不和，最终还是没能容下他。"},
    {"FameSumReachesExactlyFifteen", {.fame = 3}, {}, 0, 12, 0, 500, 0, "iicc"},
    {"FameSumWouldPassFifteen", {.fame = 4}, {}, 0, 12, 0, 500, 0, "此人恃才傲物"},
    {"NoFameNeverMeetsTheLimit", {.fame = 0}, {}, 0, 40, 0, 500, 0, "iicc"},
    {"LordInPlayAlwaysRefuses", {.category = 1}, {.category = 1}, 0, 0, 0, 500, 0, "，可是对方断然拒绝。"},
    {"LordOutOfPlayJoinsALordOfHisFaction", {.category = 2}, {.category = 1}, 0, 0, 0, 500, 0, "iicc"},
    {"LordOutOfPlayRefusesAnOrdinaryVisitor", {.category = 2}, {.category = 0}, 0, 0, 0, 500, 0, "断然拒绝"},
    {"LordOutOfPlayRefusesALordOfAnotherFaction", {.category = 2, .faction = 3}, {.category = 1}, 0, 0, 0, 500, 0,
     "断然拒绝"},
    {"SpiritBeforeTheFinalStage", {.category = 3}, {}, 0, 0, 0, 99999999, 99999999, "这里是荒郊野地"},
    {"SpiritWithTooLittleGold", {.category = 3}, {}, 0, 0, 1, 49999, 100000, "这里隐隐有金光闪现"},
    {"SpiritWithTooLittleScore", {.category = 3}, {}, 0, 0, 1, 50000, 99999, "这里隐隐有金光闪现"},
    {"SpiritAppearsToTheStrong", {.category = 3}, {}, 0, 0, 1, 50000, 100000, "iicc"},
};

TEST_F(RecruitVisits, OutcomeOfTheFoundGeneral) {
    for (const OutcomeCase& c : kOutcomes) {
        // Running each case with three seeds shows that the outcome does not depend on which
        // candidates the draws hit.
        for (uint32_t seed : {1u, 7u, 12345u}) {
            SCOPED_TRACE(std::string(c.name) + " seed " + std::to_string(seed));
            Make(c.candidate, c.visitor);
            ws.With([&](World& w) {
                w.serverState.finalStage = c.finalStage;
                w.playerTable[player].score = c.score;
                // A generalCount of 1 means a join shows up as 2, and a refusal leaves it at 1.
                w.playerTable[player].generalCount = 1;
            });
            ws.game().random.Seed(seed);
            const Messages got = Visit(c.gold, c.rankSum, c.fameSum);
            ASSERT_EQ(got.size(), 1u);
            EXPECT_EQ(ws.Player(player).gold, c.gold) << "the reported gold is kept whatever follows";
            if (std::string(c.outcome) == "iicc") {
                const auto recruited = ReadMessage<GeneralRecruited>(got[0]);
                ASSERT_TRUE(recruited) << got[0];
                EXPECT_EQ(recruited->x, 1);
                EXPECT_EQ(recruited->y, 3);
                EXPECT_EQ(ws.General(recruited->general).GetOwner(), player);
                EXPECT_EQ(ws.Player(player).generalCount, 2);
            } else {
                // Every refusal text starts with "cc", and only a piece of it is matched.
                EXPECT_EQ(got[0].substr(0, 2), "cc");
                EXPECT_NE(got[0].find(c.outcome), std::string::npos) << got[0];
                EXPECT_EQ(ws.Player(player).generalCount, 1);
            }
        }
    }
}

TEST_F(RecruitVisits, NewsOfAJoinedGeneralAndOfASpirit) {
    ws.game().random.Seed(3);
    const auto joined = ReadMessage<GeneralRecruited>(Visit().at(0));
    ASSERT_TRUE(joined);
    const std::string visitor = ws.General(kVisitor).GetName();
    // The news names the player, the visitor, the city of the player's province and the general
    // who joined.
    EXPECT_EQ(ws.LastNews(), "甲派" + visitor + "在成都招到了" + ws.General(joined->general).GetName() + "。");

    // Uses the same spirit thresholds as the table: final stage 1, score 100000 and gold 50000.
    Make({.category = 3}, {});
    ws.With([&](World& w) {
        w.serverState.finalStage = 1;
        w.playerTable[player].score = 100000;
    });
    const auto spirit = ReadMessage<GeneralRecruited>(Visit(50000).at(0));
    ASSERT_TRUE(spirit);
    const std::string name = ws.General(spirit->general).GetName();
    EXPECT_EQ(ws.LastNews(), "甲在成都召唤出了" + name + "的魂魄！" + name + "决定辅佐甲，成就霸业！");
}

// The draws go on while nobody qualifies: up to the 1001st, and a rarity-10 general only from
// the 450th on.
TEST_F(RecruitVisits, DrawCounts) {
    struct Case {
        Candidate candidate;
        int draws;
        const char* answer;
    };
    // In the first case, province 3 puts no candidate in the player's province 8, so every one of
    // the 1001 draws is used and nothing is found. In the second case, rarity 10 is accepted only
    // from the 450th draw on.
    for (const Case& c : {Case{{.province = 3}, 1001, "cc"}, Case{{.rarity = 10}, 450, "iicc"}}) {
        Make(c.candidate, {});
        ws.game().random.Seed(99);
        // The reference generator starts from the same seed and skips c.draws values. The
        // comparison on the last line therefore holds only if the server used exactly that many
        // draws.
        Random15 reference(99);
        for (int k = 0; k < c.draws; ++k) reference.Next();
        const Messages got = Visit();
        ASSERT_EQ(got.size(), 1u);
        if (c.draws == 1001)
            EXPECT_EQ(got[0], "cc" + ws.General(kVisitor).GetName() + "在成都一无所获！");
        else
            EXPECT_EQ(got[0].substr(0, 4), c.answer);
        EXPECT_EQ(ws.game().random.Next(), reference.Next()) << c.draws << " draws";
    }
}

// The visitor stands at (3, 4) and every candidate is in province 9. The result shows that the
// search follows the visitor's city, not the player's position at (1, 3).
TEST_F(RecruitVisits, AGarrisonedVisitorSearchesHisCitysProvince) {
    Make({.province = kXuchang}, {});
    ws.With([](World& w) {
        w.roster[kVisitor].SetMapX(3);
        w.roster[kVisitor].SetMapY(4);
    });
    const auto found = ReadMessage<GeneralRecruited>(Visit().at(0));
    ASSERT_TRUE(found);
    EXPECT_EQ(found->x, 3);
    EXPECT_EQ(found->y, 4);
    EXPECT_EQ(ws.General(found->general).GetSeries(), kXuchang);
}

// Each request is malformed or comes from the wrong source, and each must produce no message. Gold
// stays at 777, unlike a resolved visit, where it becomes the reported amount, and generalCount
// stays at 0.
TEST_F(RecruitVisits, DroppedVisitsChangeNothing) {
    ws.With([&](World& w) { w.playerTable[player].gold = 777; });
    const int other = server.AddPlayer("乙", 0);
    ws.With([&](World& w) { w.roster[31].SetOwner(other); });
    EXPECT_EQ(Visit(100, 0, 0, 31), Messages{}) << "someone else's general";
    EXPECT_EQ(Visit(-5), Messages{}) << "negative gold";
    EXPECT_EQ(Visit(100, -1), Messages{}) << "negative rank sum";
    EXPECT_EQ(Visit(100, 0, -3), Messages{}) << "negative fame sum";
    ResolveRecruitVisit(ws.game(), "ll 30     100   0", server.AddressOf(player));
    EXPECT_EQ(server.ReceivedBy(player), Messages{}) << "short text";
    const std::string stranger = server.Connect();
    ResolveRecruitVisit(ws.game(), WriteMessage(RecruitVisit{kVisitor, 100, 0, 0}), stranger);
    EXPECT_EQ(server.Received(stranger), Messages{}) << "no player's connection";
    // Moving the player to (0, 0) takes him off the board, so even a well-formed visit is dropped.
    ws.With([&](World& w) {
        w.playerTable[player].mapX = 0;
        w.playerTable[player].mapY = 0;
    });
    EXPECT_EQ(Visit(100), Messages{}) << "nowhere on the board";
    EXPECT_EQ(ws.Player(player).gold, 777);
    EXPECT_EQ(ws.Player(player).generalCount, 0);
}

}  // namespace
}  // namespace lc
