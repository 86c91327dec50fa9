#include <gtest/gtest.h>

#include <string>

#include "platform/random.h"
#include "platform/text.h"
#include "server/player_reports.h"
#include "protocol/wire_messages.h"
#include "server/world_server.h"

namespace lc {
namespace {

using testing::Messages;

constexpr int kCourtier = 30, kCourted = 40, kOtherOfOwner = 41;


class Courting : public ::testing::Test {
protected:
    void SetUp() override {
        sender = server.AddPlayer("甲", 500);
        owner = server.AddPlayer("乙", 500, false);
        ws.FreeAll();
        ws.With([](World& w) {
            for (GameEntity& g : w.roster) g.SetCategory(0);
            w.gameClock = 50000;
        });
        Make(kCourtier, sender, {.learning = 0, .strategy = 0, .prestige = 1000});
        Make(kCourted, owner, {.hp = 40, .troops = 2000, .learning = 500, .strategy = 500, .loyalty = 0});
        a = ws.General(kCourtier).GetName();
        b = ws.General(kCourted).GetName();
    }
    void Make(int id, int by, testing::GeneralValues v) {
        v.owner = by;
        ws.SetGeneral(id, v);
    }
    Messages Court(int courtier = kCourtier, int courted = kCourted) {
        ApplyPlayerReport(ws.game(), sender, "jj" + Fixed(courtier, 3) + Fixed(courted, 3));
        return server.ReceivedBy(sender);
    }
    std::string LastOfflineEvent() {
        const PlayerRecord p = ws.Player(owner);
        return p.offlineEvents[p.offlineEvents.Count()];
    }

    testing::WorldServer ws;
    testing::ServerWithPlayers& server = ws.server;
    int sender = 0, owner = 0;
    std::string a, b;
};

TEST_F(Courting, RefusedWithoutABlow) {
    const std::string cannot = b + "现在不能见你了。";
    auto run = [&](const char* name, auto&& arrange, const std::string& answer) {
        SetUp();
        arrange();
        const Messages got = Court();
        EXPECT_EQ(got, Messages{"cc" + answer}) << name;
        EXPECT_EQ(ws.General(kCourted).GetHp(), 40) << name;
        EXPECT_EQ(ws.General(kCourted).GetTroops(), 2000) << name;
    };
    run("OwnerOnline", [&] { ws.With([&](World& w) { w.playerTable[owner].clientAddress = "1.2.3.4:5"; }); }, cannot);
    run("Posted", [&] { ws.With([](World& w) { w.roster[kCourted].SetMapX(2); }); }, cannot);
    run("Free", [&] { ws.With([](World& w) { w.roster[kCourted].SetOwner(0); }); }, cannot);
    run("OwnerWithoutNickname", [&] { ws.With([&](World& w) { w.playerTable[owner].nickname.clear(); }); }, cannot);
    run("ProtectedAtExactlyTwoHours", [&] { ws.With([&](World& w) { w.playerTable[owner].joinTime = w.gameClock - 7200; }); },
        b + "正受到新人保护，暂时不能拢络。");
    run("LordWithAnOrdinaryGeneralLeft",
        [&] {
            Make(kCourted, owner, {.hp = 40, .troops = 2000, .category = 1});
            Make(kOtherOfOwner, owner, {.hp = 1});
        },
        b + "见有睡客前来，不由得勃然大怒，立刻将" + a + "赶了回去。");
}

TEST_F(Courting, IgnoredWhenTheCourtierIsNotTheSenders) {
    ws.With([&](World& w) { w.roster[kCourtier].SetOwner(owner); });
    EXPECT_EQ(Court(), Messages{});
    EXPECT_EQ(Court(0, kCourted), Messages{});
    ws.With([&](World& w) { w.roster[kCourtier].SetOwner(sender); });
    EXPECT_EQ(Court(kCourtier, 444), Messages{});
    EXPECT_EQ(ws.General(kCourted).GetOwner(), owner);
}

TEST_F(Courting, OneTickPastProtectionGoesAhead) {
    ws.With([&](World& w) { w.playerTable[owner].joinTime = w.gameClock - 7201; });
    const Messages got = Court();
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].substr(0, 2), "ww");
}

TEST_F(Courting, AWonGeneralChangesSidesAndOnlyTheSuccessIsTold) {
    Make(kCourtier, sender, {.learning = 900, .strategy = 900, .prestige = 5000});
    const Messages got = Court();
    const std::string success = b + "终于被" + a + "打动了，他决定弃暗投明，投奔甲！";
    EXPECT_EQ(got, Messages{WriteMessage(CourtingSuccess{kCourted, success})});
    const GameEntity courted = ws.General(kCourted);
    EXPECT_EQ(courted.GetOwner(), sender);
    EXPECT_EQ(courted.GetHp(), 40 - 10) << "the stamina blow is at most 10";
    EXPECT_EQ(courted.GetTroops(), 2000 - 1000) << "the troop blow is at most 1000";
    EXPECT_EQ(LastOfflineEvent(), success);
    EXPECT_EQ(ws.LastNews(), a + "开始拢络" + b + "。" + b + "投奔了甲！");
}

TEST_F(Courting, FailedAttempts) {
    const int newsBefore = static_cast<int>(ws.News().size());
    Make(kCourtier, sender, {.prestige = -1000});
    EXPECT_EQ(Court(), Messages{"cc" + b + "完全不为" + a + "的糖衣炮弹所动摇。"});
    EXPECT_EQ(LastOfflineEvent(), b + "完全不为" + a + "的糖衣炮弹所动摇。");
    EXPECT_EQ(static_cast<int>(ws.News().size()), newsBefore);
    EXPECT_EQ(ws.General(kCourted).GetOwner(), owner);

    Make(kCourtier, sender, {.learning = 900, .strategy = 900, .prestige = -1000});
    Make(kCourted, owner, {.hp = 5, .troops = 300});
    const std::string blows = a + "动之以情晓之以理，" + b + "听罢此言，夜不能寐，损失了4点体力。" + a +
                              "散布谣言，动摇军心，" + b + "手下兵士人心惶惶，没几天就逃走了299人。";
    EXPECT_EQ(Court(), Messages{"cc" + blows});
    EXPECT_EQ(ws.General(kCourted).GetHp(), 1);
    EXPECT_EQ(ws.General(kCourted).GetTroops(), 1);
    EXPECT_EQ(LastOfflineEvent(), blows);
    EXPECT_EQ(ws.LastNews(), a + "开始拢络" + b + "。");
}

// Resistance is the owner's score div 20, at most 100, 50 less against the courted general's
// companion. The troop blow shows it: (strategy edge - resistance + random(0, 50)) x random(40, 50).
TEST_F(Courting, ResistanceFromTheOwnersScore) {
    struct Case {
        int score;
        bool companion;
        int resistance;
    };
    for (const Case c : {Case{3000, false, 100}, Case{400, true, -30}, Case{2000, true, 50}}) {
        uint32_t seed = 1;
        int r2 = 0, r3 = 0;
        for (;; ++seed) {
            Random15 reference(seed);
            reference.Range(0, 50);
            r2 = reference.Range(0, 50);
            r3 = reference.Range(40, 50);
            if (r2 > 35) break;
        }
        // A strategy edge of resistance - 30 leaves a blow only for draws above 30.
        Make(kCourtier, sender, {.strategy = c.resistance - 30 + 1000, .prestige = -5000});
        Make(kCourted, owner, {.hp = 40, .troops = 5000, .learning = 5000, .strategy = 1000});
        ws.With([&](World& w) {
            w.playerTable[owner].score = c.score;
            w.roster[kCourted].SetCompanion(c.companion ? kCourtier : 0);
        });
        ws.game().random.Seed(seed);
        Court();
        EXPECT_EQ(5000 - ws.General(kCourted).GetTroops(), (r2 - 30) * r3) << c.score;
    }
}

TEST_F(Courting, AWonLordRetiresAndMayLeaveHisOwnerOutOfTheGame) {
    for (const bool anotherLord : {true, false}) {
        SetUp();
        Make(kCourtier, sender, {.prestige = 5000});
        Make(kCourted, owner, {.hp = 40, .troops = 100, .learning = 5000, .strategy = 5000, .category = 1});
        if (anotherLord) Make(kOtherOfOwner, owner, {.hp = 30, .category = 1});
        ws.With([&](World& w) { w.playerTable[owner].identity = "disk"; });
        const std::string retired = b + "被" + a + "一番话说得终于万念俱灰，决定舍弃霸业，隐居深山，从此务农为生。";
        EXPECT_EQ(Court(), Messages{"cc" + retired});
        const GameEntity lord = ws.General(kCourted);
        EXPECT_EQ(lord.GetOwner(), 0);
        EXPECT_EQ(lord.GetHp(), lord.GetMaxHp());
        EXPECT_EQ(lord.GetTroops(), lord.GetCommand() * 100);
        EXPECT_EQ(ws.LastNews(), b + "隐退！");
        const PlayerRecord record = ws.Player(owner);
        EXPECT_EQ(record.nickname, "乙");
        EXPECT_EQ(record.state, anotherLord ? 0 : -1);
        EXPECT_EQ(record.identity, anotherLord ? "disk" : "");
        EXPECT_EQ(record.offlineEvents[record.offlineEvents.Count()], retired);
        if (!anotherLord) {
            EXPECT_EQ(record.offlineEvents.Count(), 1);
        }
    }
}

}  // namespace
}  // namespace lc
