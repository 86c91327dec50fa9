/*
 * Exercises the beast-hunt handler on a map filled by hand. A request at (0, 0) asks for the paid
 * list of beasts, and a request at a cell tries to claim the first beast there. Claiming a
 * many-headed beast also tells the hunters of the other beasts under hunt. Each test makes players
 * with Hunter, places beasts with Put, and reads back each player's messages and gold and each
 * beast's engagement (0 free, -1 killed, otherwise the hunter's index). The last test runs two
 * hunters on threads and checks that each claim goes to exactly one of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

#include "platform/text.h"
#include "server/beast_hunt.h"
#include "server/beasts_on_map.h"
#include "protocol/wire_messages.h"

namespace lc {
namespace {

using Messages = std::vector<std::string>;

// The handler's refusal texts: nothing living to list, no beast at the asked cell, and a beast
// that is already claimed, even by the asker himself.
const std::string kNoBeasts = "cc目前没有怪兽需要击杀。";
const std::string kNoBeastHere = "cc现在这里没有猛兽出没，还是到别处去找找吧！";
const std::string kTaken = "cc已经有别的玩家捕杀了这里的怪兽，你还是不要插手了吧！";

class BeastHunt : public testing::BeastsOnMap {
protected:
    // Each hunter starts with 500 gold, so the 60-gold list fee shows as 440.
    int Hunter(const std::string& nickname) {
        const int index = server.AddPlayer(nickname, 500);
        server.GiveGeneral(index);
        return index;
    }
    // Sends from the player's own address; a request whose address and index disagree is ignored,
    // as ARequestInAnotherPlayersName shows.
    void Hunt(int index, int x, int y) { HuntBeast(game(), server.AddressOf(index), index, x, y); }
    std::string Name(int kind) { return world().banditKindTable[kind].GetName(); }
    // The expected encounter reply: the kind in a two-character field, then the damage in decimal,
    // so Encounter(24, 270) is "iioo24270".
    static std::string Encounter(int kind, int damage) { return "iioo" + Fixed(kind, 2) + Dec(damage); }
};

TEST_F(BeastHunt, TheListNamesLivingBeastsByProvinceForSixtyGold) {
    const int a = Hunter("甲");
    Put(16, 1, 3);      // 成都, 益州
    Put(21, 4, 4, -1);  // killed
    Put(24, 8, 6, 9);   // hunted, still listed
    Hunt(a, 0, 0);
    // Free and hunted beasts are listed in creation order and killed ones are left out; kind 24 at
    // (8, 6) falls in the wilderness.
    EXPECT_EQ(server.ReceivedBy(a),
              Messages{"iipp现有" + Name(16) + "在益州，" + Name(24) + "在荒野，" +
                       "快去击杀猛兽，获取高额奖励吧！\r\n身为杀怪勇士，20步内，各州县过路费将向你降至最低！"});
    // 500 - 60 = 440.
    EXPECT_EQ(world().playerTable[a].gold, 440);
}

TEST_F(BeastHunt, WithOnlyKilledBeastsTheListIsFree) {
    const int a = Hunter("甲");
    Hunt(a, 0, 0);
    Put(21, 4, 4, -1);
    Hunt(a, 0, 0);
    // An empty map and a map holding only killed beasts give the same reply, and neither charges
    // the fee.
    EXPECT_EQ(server.ReceivedBy(a), (Messages{kNoBeasts, kNoBeasts}));
    EXPECT_EQ(world().playerTable[a].gold, 500);
}

TEST_F(BeastHunt, AnOrdinaryBeastIsReservedForItsHunterAndNobodyElseIsTold) {
    const int a = Hunter("甲"), b = Hunter("乙"), c = Hunter("丙");
    Put(18, 6, 1, c);
    Put(20, 2, 5);
    Hunt(a, 2, 5);
    EXPECT_EQ(world().beasts[2].GetEngagement(), a);
    Hunt(b, 2, 5);
    // Claiming again is refused even for the hunter who holds the beast, and the claim stays his.
    Hunt(a, 2, 5);  // its own hunter asking again
    EXPECT_EQ(world().beasts[2].GetEngagement(), a);
    EXPECT_EQ(server.ReceivedBy(a), (Messages{Encounter(20, 0), kTaken}));
    EXPECT_EQ(server.ReceivedBy(b), Messages{kTaken});
    // c hunts an ordinary beast elsewhere, so another ordinary claim sends him nothing.
    EXPECT_EQ(server.ReceivedBy(c), Messages{});
    EXPECT_EQ(world().playerTable[a].gold, 500);  // a hunt costs nothing
}

TEST_F(BeastHunt, TheHeadsOfAManyHeadedBeastShareTheirWounds) {
    const int a = Hunter("甲"), b = Hunter("乙"), c = Hunter("丙"), d = Hunter("丁");
    Put(17, 1, 2, a);
    Put(24, 2, 2, b);
    Put(24, 3, 2, c);
    Put(24, 4, 2);
    Put(16, 5, 2, -1);  // killed: nobody hunts it
    // d claims the only free head. Each of the three other beasts under hunt reports 90 to its
    // hunter, whatever its kind, and d's damage is 3 × 90 = 270. The killed beast at (5, 2) adds
    // nothing.
    Hunt(d, 4, 2);
    EXPECT_EQ(server.ReceivedBy(a), Messages{Encounter(17, 90)});
    EXPECT_EQ(server.ReceivedBy(b), Messages{Encounter(24, 90)});
    EXPECT_EQ(server.ReceivedBy(c), Messages{Encounter(24, 90)});
    EXPECT_EQ(server.ReceivedBy(d), Messages{Encounter(24, 270)});
}

TEST_F(BeastHunt, AManyHeadedBeastNobodyElseHuntsStartsUnhurt) {
    const int a = Hunter("甲");
    Put(23, 7, 3);
    Hunt(a, 7, 3);
    // With no other beast under hunt, the damage sums to zero.
    EXPECT_EQ(server.ReceivedBy(a), Messages{Encounter(23, 0)});
}

TEST_F(BeastHunt, OnlyTheFirstBeastOfACellCounts) {
    const int a = Hunter("甲"), b = Hunter("乙");
    Put(19, 3, 3, b);
    Put(22, 3, 3);
    Hunt(a, 3, 3);
    Hunt(a, 5, 5);
    // The second beast at (3, 3) is never looked at, so the first one's claim refuses a; (5, 5)
    // holds no beast at all.
    EXPECT_EQ(server.ReceivedBy(a), (Messages{kTaken, kNoBeastHere}));
    EXPECT_EQ(world().beasts[2].GetEngagement(), 0);
}

TEST_F(BeastHunt, ARequestInAnotherPlayersNameIsIgnored) {
    const int a = Hunter("甲"), b = Hunter("乙");
    Put(19, 3, 3);
    // a's address carries b's index, then an index with no player behind it; all three requests
    // are dropped with no reply, no charge and no claim.
    HuntBeast(game(), server.AddressOf(a), b, 0, 0);
    HuntBeast(game(), server.AddressOf(a), b, 3, 3);
    HuntBeast(game(), server.AddressOf(a), 99, 3, 3);
    EXPECT_EQ(server.ReceivedBy(a), Messages{});
    EXPECT_EQ(server.ReceivedBy(b), Messages{});
    EXPECT_EQ(world().playerTable[b].gold, 500);
    EXPECT_EQ(world().beasts[1].GetEngagement(), 0);
}

TEST_F(BeastHunt, TheMessageIsReadBeforeItIsActedOn) {
    const int a = Hunter("甲");
    Put(19, 3, 3);
    const std::string address = server.AddressOf(a);
    // "90" reads as x 9, y 0, which is off the board, and "3" lacks the y digit; both are dropped
    // before any hunt is tried.
    HandleBeastHuntRequest(game(), "ffPP" + Fixed(a, 6) + "90", address);  // no column 9
    HandleBeastHuntRequest(game(), "ffPP" + Fixed(a, 6) + "3", address);   // too short
    EXPECT_EQ(server.ReceivedBy(a), Messages{});
    // A request written by WriteMessage passes the same parser and is acted on.
    HandleBeastHuntRequest(game(), WriteMessage(BeastHuntRequest{a, 3, 3}), address);
    EXPECT_EQ(server.ReceivedBy(a), Messages{Encounter(19, 0)});
}

// Two hunters go for one beast at the same moment: exactly one of them gets it.
TEST_F(BeastHunt, OfTwoHuntersAtOnceExactlyOneWins) {
    const int a = Hunter("甲"), b = Hunter("乙");
    const std::string addressA = server.AddressOf(a), addressB = server.AddressOf(b);
    // This gives 8 × 6 = 48 cells with one beast each, all of kinds 16 to 22. A claim of these
    // tells no third party, so each hunter receives only his own wins and refusals.
    for (int x = 1; x <= 8; ++x)
        for (int y = 1; y <= 6; ++y) Put(16 + (x + y) % 7, x, y);
    for (GameEntity& beast : world().beasts) {
        const int x = beast.GetMapX(), y = beast.GetMapY();
        // Both threads capture x, y and the beast by reference; they are joined before the loop
        // moves to the next beast.
        std::thread first([&] { HuntBeast(game(), addressA, a, x, y); });
        std::thread second([&] { HuntBeast(game(), addressB, b, x, y); });
        first.join();
        second.join();
        EXPECT_TRUE(beast.GetEngagement() == a || beast.GetEngagement() == b);
        beast.SetEngagement(-1);  // killed: its hunter may go for the next one
    }
    int wins = 0, refusals = 0;
    for (const int index : {a, b}) {
        for (const std::string& m : server.ReceivedBy(index)) {
            if (m.rfind("iioo", 0) == 0) ++wins;
            else if (m == kTaken) ++refusals;
        }
    }
    // One win and one refusal per beast, 48 of each.
    EXPECT_EQ(wins, 48);
    EXPECT_EQ(refusals, 48);
}

}  // namespace
}  // namespace lc
