/*
 * Tests how a player report claims or gives up a city. A claim body is two coordinate digits
 * followed by three-digit roster ids. It occupies the cell when the player stands there, the cell
 * is a free city, three to ten of his own unposted generals are named, and he can pay the land
 * price. The same coordinates followed by the news text give the city up. A success moves the
 * named generals onto the cell, charges the price, echoes the body after "iihh" and writes news.
 * Most bad reports are dropped silently, while a taken city or a short purse gets a "cc" refusal.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/text.h"
#include "roster/general_table.h"
#include "server/city_ownership.h"
#include "server/player_reports.h"
#include "protocol/wire_messages.h"
#include "server/world_server.h"

namespace lc {
namespace {

using testing::Messages;

// 成都 at (1, 3), toll 80: the land price is 800.
class CityOwnership : public ::testing::Test {
protected:
    void SetUp() override {
        // Both stand in 成都, where an occupation is made.
        first = server.AddPlayer("甲", 1000, true, 1, 3);
        // The second player also stands in 成都, so only the order of the reports decides the race
        // in FirstComeFirstServed.
        second = server.AddPlayer("乙", 1000, true, 1, 3);
        // FreeAll runs before owners are assigned: ids 1–20 and 402 then go to the first player,
        // and 21–40 to the second.
        ws.FreeAll();
        ws.With([&](World& w) {
            // Category 0 everywhere, so no general counts as a lord in play unless a case sets
            // one.
            for (GameEntity& g : w.roster) g.SetCategory(0);  // no lord among them
            for (int id = 1; id <= 20; ++id) w.roster[id].SetOwner(first);
            for (int id = 21; id <= 40; ++id) w.roster[id].SetOwner(second);
            w.roster[402].SetOwner(first);
        });
    }
    // Body("13", {3, 17, 402}), for example, is "13003017402".
    static std::string Body(const std::string& xy, const std::vector<int>& ids) {
        std::string body = xy;
        for (const int id : ids) body += Fixed(id, 3);
        return body;
    }
    void Report(int index, const std::string& body) {
        // The body follows the "ff" tag directly.
        ApplyPlayerReport(ws.game(), index, "ff" + body);
    }

    testing::WorldServer ws;
    // Bound after ws is built, since members initialise in declaration order.
    testing::ServerWithPlayers& server = ws.server;
    int first = 0, second = 0;
};

TEST_F(CityOwnership, FirstComeFirstServed) {
    const std::string body = Body("13", {3, 17, 402});
    Report(first, body);
    EXPECT_EQ(server.ReceivedBy(first), Messages{"iihh" + body});
    // 1000 - 800 = 200.
    EXPECT_EQ(ws.Player(first).gold, 200);
    EXPECT_EQ(ws.Cell(1, 3).GetOwner(), first);
    for (const int id : {3, 17, 402}) {
        EXPECT_EQ(ws.General(id).GetMapX(), 1) << id;
        EXPECT_EQ(ws.General(id).GetMapY(), 3) << id;
    }
    EXPECT_EQ(ws.LastNews(), "甲占领了成都。");

    Report(second, Body("13", {21, 22, 23}));
    // A claim on a taken city is refused with a prompt to refresh, and none of the second player's
    // gold or generals is touched.
    EXPECT_EQ(server.ReceivedBy(second), Messages{"cc很遗憾，已经有人捷足先登占领了成都！请按F5刷新后再操作。"});
    EXPECT_EQ(ws.Player(second).gold, 1000);
    // General 21 stays off the map, at x 0.
    EXPECT_EQ(ws.General(21).GetMapX(), 0);
    EXPECT_EQ(ws.Cell(1, 3).GetOwner(), first);
}

TEST_F(CityOwnership, AGarrisonIsThreeToTenOfTheOccupiersOwnGenerals) {
    struct Case {
        const char* name;
        std::string body;
        bool occupies;
    };
    // A body must hold exactly two digits plus three digits per id, with 3 to 10 distinct ids that
    // exist and belong to the reporter. The giving-up text sent for a free city is not a claim
    // either.
    const Case cases[] = {
        {"Three", Body("13", {1, 2, 3}), true},
        {"Ten", Body("13", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), true},
        {"Two", Body("13", {1, 2}), false},
        {"Eleven", Body("13", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11}), false},
        {"TrailingCharacters", Body("13", {1, 2, 3}) + "  ", false},
        {"SameGeneralTwice", Body("13", {1, 2, 2}), false},
        {"AnotherPlayersGeneral", Body("13", {1, 2, 21}), false},
        {"NoRosterId", Body("13", {1, 2, 444}), false},
        {"NewsTextOnAFreeCity", "13甲放弃了成都。", false},
        {"OffTheBoard", Body("93", {1, 2, 3}), false},
        {"NoCoordinates", "1", false},
    };
    // Each case restores a free cell, 1000 gold and all generals off the map, so no case carries
    // over into the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ws.With([&](World& w) {
            w.mapGrid[1][3].SetOwner(0);
            w.playerTable[first].gold = 1000;
            for (GameEntity& g : w.roster) g.SetMapX(0);
        });
        Report(first, c.body);
        const Messages got = server.ReceivedBy(first);
        // A success is the only outcome with a reply; every refused body in this table is dropped
        // silently.
        EXPECT_EQ(got.size(), c.occupies ? 1u : 0u);
        EXPECT_EQ(ws.Cell(1, 3).GetOwner(), c.occupies ? first : 0);
        EXPECT_EQ(ws.Player(first).gold, c.occupies ? 200 : 1000);
        EXPECT_EQ(ws.General(1).GetMapX(), c.occupies ? 1 : 0);
    }
}

// What the client's rules ask of an occupation holds on the server too: the player stands in
// the city, a city and not a wilderness corner, and garrisons it with generals who are free to go.
TEST_F(CityOwnership, AnOccupationFollowsTheRulesOfTheClient) {
    struct Case {
        const char* name;
        int playerX, playerY;
        std::string body;
        int lordInPlay;  // a roster id made a lord in play, 0 none
        int guarding;    // a roster id posted to another city, 0 none
    };
    const Case cases[] = {
        {"FromAnotherCell", 1, 6, Body("13", {1, 2, 3}), 0, 0},
        {"AWildernessCorner", 1, 1, Body("11", {1, 2, 3}), 0, 0},
        {"WithALordInPlay", 1, 3, Body("13", {1, 2, 3}), 2, 0},
        {"WithAGeneralGuardingAnotherCity", 1, 3, Body("13", {1, 2, 3}), 0, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ws.With([&](World& w) {
            // The player's position must be the cell reported. (1, 6) is elsewhere; (1, 1) is a
            // wilderness corner he does stand on.
            w.playerTable[first].mapX = c.playerX;
            w.playerTable[first].mapY = c.playerY;
            // General 2 is reset for each case, since an earlier case may have made it a lord.
            w.roster[2].SetCategory(0);
            if (c.lordInPlay != 0) w.roster[c.lordInPlay].SetCategory(kCategoryLordInPlay);
            if (c.guarding != 0) {
                // A general already at (5, 5) counts as posted elsewhere, so he cannot garrison
                // 成都.
                w.roster[c.guarding].SetMapX(5);
                w.roster[c.guarding].SetMapY(5);
            }
        });
        Report(first, c.body);
        EXPECT_EQ(server.ReceivedBy(first), Messages{});
        EXPECT_EQ(ws.Cell(1, 3).GetOwner(), 0);
        // (1, 1) is checked as well, for the wilderness corner case.
        EXPECT_EQ(ws.Cell(1, 1).GetOwner(), 0);
        EXPECT_EQ(ws.Player(first).gold, 1000);
        EXPECT_EQ(ws.General(1).GetMapX(), 0);
        // Positions are cleared after each case, since the guarding case sets one.
        ws.With([&](World& w) {
            for (GameEntity& g : w.roster) g.SetMapX(0);
        });
    }
}

// The land price is paid whole or the city is not taken, so gold never goes below zero.
TEST_F(CityOwnership, AnOccupationThePlayerCannotPayIsRefused) {
    // One short of the 800 price.
    ws.With([&](World& w) { w.playerTable[first].gold = 799; });
    Report(first, Body("13", {1, 2, 3}));
    EXPECT_EQ(server.ReceivedBy(first), Messages{"cc占领成都需要黄金800两，你没有足够的钱！"});
    EXPECT_EQ(ws.Cell(1, 3).GetOwner(), 0);
    // The refusal leaves gold, cell and generals as they were.
    EXPECT_EQ(ws.Player(first).gold, 799);
    EXPECT_EQ(ws.General(1).GetMapX(), 0);

    ws.With([&](World& w) { w.playerTable[first].gold = 800; });
    Report(first, Body("13", {1, 2, 3}));
    EXPECT_EQ(server.ReceivedBy(first), Messages{"iihh" + Body("13", {1, 2, 3})});
    EXPECT_EQ(ws.Cell(1, 3).GetOwner(), first);
    // Paying exactly the price is allowed and leaves zero.
    EXPECT_EQ(ws.Player(first).gold, 0);
}

TEST_F(CityOwnership, GivingUpReleasesTheWholeGarrisonQuietly) {
    Report(first, Body("13", {1, 2, 3}));
    server.ReceivedBy(first);
    ws.With([](World& w) {
        w.roster[30].SetMapX(1);  // someone else's general posted there too
        w.roster[30].SetMapY(3);
    });
    // The giving-up body is the coordinates followed by the news text itself.
    Report(first, "13甲放弃了成都。");
    EXPECT_EQ(server.ReceivedBy(first), Messages{});
    EXPECT_EQ(ws.Cell(1, 3).GetOwner(), 0);
    // Every general on the cell is sent off, the reporter's and the other player's general 30
    // alike, yet the generals keep their owners.
    for (const int id : {1, 2, 3, 30}) EXPECT_EQ(ws.General(id).GetMapX(), 0) << id;
    EXPECT_EQ(ws.General(1).GetOwner(), first);
    // Giving up refunds nothing, so gold stays at 200.
    EXPECT_EQ(ws.Player(first).gold, 200);
    EXPECT_EQ(ws.LastNews(), "甲放弃了成都。");

    // Another player now owns the cell.
    ws.With([&](World& w) { w.mapGrid[1][3].SetOwner(second); });
    Report(first, "13甲放弃了成都。");
    // Giving up a city someone else holds gets the same refusal as claiming a taken one, and the
    // owner stays.
    EXPECT_EQ(server.ReceivedBy(first), Messages{"cc很遗憾，已经有人捷足先登占领了成都！请按F5刷新后再操作。"});
    EXPECT_EQ(ws.Cell(1, 3).GetOwner(), second);
}

}  // namespace
}  // namespace lc
