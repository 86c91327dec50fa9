/*
 * Tests four queries against a world server: the city description, the talent list of recruitable
 * generals, the replay of offline events, and battlefield searches for scraps on the ground. Each
 * handler takes the raw message text and the asker's address and replies through the server. The
 * tests drain the per-address or per-player inbox with Received or ReceivedBy. Fixtures derive
 * from CityQueries, which owns the world server; the others prepare the world in SetUp or in
 * member initialisers before asking. One search test runs two threads to check that each scrap
 * goes to exactly one searcher.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "platform/text.h"
#include "server/battlefield_search.h"
#include "server/city_description.h"
#include "server/offline_events.h"
#include "server/talent_list.h"
#include "protocol/wire_messages.h"
#include "server/world_query.h"
#include "server/world_server.h"

namespace lc {
namespace {

using testing::Messages;

// 成都 at (1, 3): province 8, toll 80, defence 40.
constexpr int kX = 1, kY = 3;
// The series value that ties a general to 成都's province; talent lists pick generals whose series
// equals it.
constexpr int kChengduProvince = 8;

class CityQueries : public ::testing::Test {
protected:
    testing::WorldServer ws;
    // Refers to the server inside ws; it is declared after ws, so it binds to an object that is
    // already built.
    testing::ServerWithPlayers& server = ws.server;
};

TEST_F(CityQueries, DescriptionOfAFreeCity) {
    const std::string asker = server.Connect();
    // "ffff" is followed by the cell's x and y digits.
    AnswerCityDescriptionQuery(ws.game(), "ffff13", asker);
    const std::string province = ws.With([](World& w) { return w.provinceNames[kChengduProvince]; });
    // A free city gives only the province, a land price of 800 and defence 40, with no garrison
    // line.
    EXPECT_EQ(server.Received(asker), Messages{"cc成都：\r\n地处" + province + "，地价800两黄金，城防40。\r\n"});
}

TEST_F(CityQueries, DescriptionListsOnlyTheOwnersLivingGarrison) {
    const int owner = server.AddPlayer("乙", 100);
    const int other = server.AddPlayer("丙", 100);
    ws.With([&](World& w) {
        w.mapGrid[kX][kY].SetOwner(owner);
        // Sets the owner, hit points and cell of one roster entry in one call.
        auto post = [&](int id, int by, int hp, int x, int y) {
            w.roster[id].SetOwner(by);
            w.roster[id].SetHp(hp);
            w.roster[id].SetMapX(x);
            w.roster[id].SetMapY(y);
        };
        post(12, owner, 50, kX, kY);
        // A general with 1 hit point still counts as living.
        post(10, owner, 1, kX, kY);
        post(11, owner, 0, kX, kY);   // fallen
        post(13, other, 50, kX, kY);  // not the owner's
        post(14, owner, 50, 2, 3);    // elsewhere
    });
    const std::string asker = server.Connect();
    AnswerCityDescriptionQuery(ws.game(), "ffff13", asker);
    const Messages got = server.Received(asker);
    ASSERT_EQ(got.size(), 1u);
    // Names come in roster order, so 10 comes before 12 although 12 was posted first, and each is
    // followed by a comma. The fallen 11, the other player's 13 and 14, who is elsewhere, are
    // absent.
    const std::string tail = "乙占领，守城将士为：\r\n" + ws.General(10).GetName() + "，" + ws.General(12).GetName() + "，";
    ASSERT_GE(got[0].size(), tail.size());
    EXPECT_EQ(got[0].substr(got[0].size() - tail.size()), tail);
}

TEST_F(CityQueries, MalformedQueriesAreNotAnswered) {
    const std::string asker = server.Connect();
    // The texts cover an off-board x of 9, a y of 7, a missing or an extra digit, an x of 0 and a
    // non-digit. Each goes to both handlers, and none is answered.
    for (const char* text : {"ffff93", "ffff17", "ffff1", "ffff133", "ffgg07", "ffggx3"}) {
        AnswerCityDescriptionQuery(ws.game(), text, asker);
        AnswerTalentListQuery(ws.game(), text, asker);
    }
    EXPECT_EQ(server.Received(asker), Messages{});
}

class TalentLists : public CityQueries {
protected:
    void SetUp() override {
        // Generals of the player made with false appear in lists; those of the one made with the
        // default do not.
        away = server.AddPlayer("离人", 0, false);
        online = server.AddPlayer("在线", 0);
        ws.FreeAll();
        ws.With([](World& w) {
            // Every general gets series 1, so only those that Serve moves into the province are
            // candidates.
            for (GameEntity& general : w.roster) general.SetSeries(1);
            // The clock is fixed, so the join times below are measured against 100000.
            w.gameClock = 100000;
        });
    }
    TalentList Ask() {
        const std::string asker = server.Connect();
        AnswerTalentListQuery(ws.game(), "ffgg13", asker);
        const Messages got = server.Received(asker);
        EXPECT_EQ(got.size(), 1u);
        // An empty reply falls back to a failed result, so the checks after it still run.
        const auto list = got.empty() ? ReadResult<TalentList>{} : ReadMessage<TalentList>(got[0]);
        EXPECT_TRUE(list) << list.error;
        return list ? *list.message : TalentList{};
    }
    // With x 0 the general stays off duty at (0, 0); any other x posts him at (x, 1).
    void Serve(int id, int owner, int x = 0) {
        ws.With([&](World& w) {
            w.roster[id].SetSeries(kChengduProvince);
            w.roster[id].SetOwner(owner);
            w.roster[id].SetMapX(x);
            w.roster[id].SetMapY(x == 0 ? 0 : 1);
        });
    }
    int away = 0, online = 0;
};

TEST_F(TalentLists, AtMostOneHundredInRosterOrder) {
    // Served from 150 down, so the list's order cannot come from the order of setup.
    for (int id = 150; id >= 1; --id) Serve(id, away);
    const TalentList list = Ask();
    ASSERT_EQ(list.entries.size(), 100u);
    // Only the first 100 in roster order, ids 1 to 100, are listed.
    for (int k = 0; k < 100; ++k) EXPECT_EQ(list.entries[k].general, k + 1);
    // The label is the general's name, an underscore, then the owner's name.
    EXPECT_EQ(list.entries[0].label, ws.General(1).GetName() + "_离人");
}

TEST_F(TalentLists, OnlyGeneralsOfAbsentPlayersOffDutyInTheProvince) {
    Serve(20, away);
    Serve(21, online);
    Serve(22, away, 3);  // garrisons a city
    Serve(23, 0);        // free
    // General 24 has the absent owner but keeps series 1.
    ws.With([&](World& w) { w.roster[24].SetOwner(away); });  // another province
    const TalentList list = Ask();
    ASSERT_EQ(list.entries.size(), 1u);
    // Only 20 qualifies: 21 has an online owner, 22 is posted at (3, 1), 23 has no owner, and 24
    // has the wrong series.
    EXPECT_EQ(list.entries[0].general, 20);
}

TEST_F(TalentLists, NewPlayerProtectionEndsAfterTwoHours) {
    struct Case {
        int joinedAgo;  // -1: no join time
        bool protectedMark;
    };
    // A player who joined 7200 ago is still protected and one who joined 7201 ago is not. Joining
    // at this very tick counts as protected, and a joinTime of 0 counts as having no join time.
    for (const Case c : {Case{7200, true}, Case{7201, false}, Case{0, true}, Case{-1, false}}) {
        // With the clock at 100000, joinedAgo 7200 gives a joinTime of 92800.
        ws.With([&](World& w) { w.playerTable[away].joinTime = c.joinedAgo < 0 ? 0 : w.gameClock - c.joinedAgo; });
        Serve(20, away);
        const TalentList list = Ask();
        ASSERT_EQ(list.entries.size(), 1u);
        EXPECT_EQ(list.entries[0].label, ws.General(20).GetName() + (c.protectedMark ? "_新人@保护" : "_离人"))
            << c.joinedAgo;
    }
}

TEST_F(TalentLists, FinalStageRefusesButStillDescribes) {
    Serve(20, away);
    ws.With([](World& w) { w.serverState.finalStage = 1; });
    const std::string asker = server.Connect();
    AnswerTalentListQuery(ws.game(), "ffgg13", asker);
    AnswerCityDescriptionQuery(ws.game(), "ffff13", asker);
    const Messages got = server.Received(asker);
    ASSERT_EQ(got.size(), 2u);
    // Replies come in send order: the talent list is refused first, and the description is still
    // answered second.
    EXPECT_EQ(got[0], "cc列城烽烟已经进入最后决战阶段，无法操作此项！");
    EXPECT_EQ(got[1].substr(0, 6), "cc成都");
}

class OfflineEvents : public CityQueries {
protected:
    void Fill(int lines) {
        ws.With([&](World& w) {
            // The log is replaced with the template's copy before appending, so each case starts
            // fresh.
            PlayerRecord& p = w.playerTable[player];
            p.offlineEvents = w.playerTemplate.offlineEvents;
            for (int k = 1; k <= lines; ++k) AppendOfflineEvent(p, "E" + std::to_string(k));
        });
    }
    Messages Ask(int index) {
        // The index comes from the text, but the address is always the fixture player's, so
        // Ask(other) asks for someone else's log.
        AnswerOfflineEventsQuery(ws.game(), "ffii" + std::to_string(index), server.AddressOf(player));
        return server.ReceivedBy(player);
    }
    // This default initialiser runs after the CityQueries base is built, so server is ready to
    // use.
    int player = server.AddPlayer("甲", 0);
};

TEST_F(OfflineEvents, ReplaysTheLastTwentyOnceAndForgetsThem) {
    struct Case {
        int lines, first;
    };
    // With 25 lines only the last 20, E6 to E25, are replayed; 20 lines and 1 line are replayed
    // whole.
    for (const Case c : {Case{25, 6}, Case{20, 1}, Case{1, 1}}) {
        Fill(c.lines);
        std::string expected = "cc以下是在你上次离开战场后最近发生的情况：\r\n";
        for (int k = c.first; k <= c.lines; ++k) expected += "E" + std::to_string(k) + "\r\n";
        EXPECT_EQ(Ask(player), Messages{expected}) << c.lines;
        // A second ask gets nothing, so a replay empties the log.
        EXPECT_EQ(Ask(player), Messages{}) << "forgotten";
    }
}

TEST_F(OfflineEvents, NothingToTellOrSomeoneElsesIsNotAnswered) {
    Fill(0);
    // An empty log gets no reply at all, not even a bare header.
    EXPECT_EQ(Ask(player), Messages{});
    const int other = server.AddPlayer("乙", 0);
    ws.With([&](World& w) { AppendOfflineEvent(w.playerTable[other], "秘密"); });
    // A request for another player's log from this address is ignored, and that log survives
    // intact.
    EXPECT_EQ(Ask(other), Messages{});
    EXPECT_EQ(ws.Player(other).offlineEvents.Count(), 1);
    EXPECT_EQ(ws.Player(other).offlineEvents[1], "秘密");
}

class BattlefieldSearches : public CityQueries {
protected:
    Messages Search(int index, int by, int x = kX, int y = kY) {
        // The address is by's and the index is index's; the two differ only in the last test.
        AnswerBattlefieldSearch(ws.game(), WriteMessage(BattlefieldSearchRequest{index, x, y}), server.AddressOf(by));
        return server.ReceivedBy(by);
    }
    int player = server.AddPlayer("甲", 0);
};

TEST_F(BattlefieldSearches, EveryScrapIsFoundOnceThenNothing) {
    const std::set<int> codes = {12017, 30079, 21005};
    ws.With([&](World& w) {
        for (const int code : codes) w.mapGrid[kX][kY].InsertGroundItem(code);
    });
    std::set<int> found;
    for (int k = 0; k < 3; ++k) {
        const Messages got = Search(player, player);
        ASSERT_EQ(got.size(), 1u);
        const auto item = ReadMessage<ItemFound>(got[0]);
        ASSERT_TRUE(item) << got[0];
        // insert returns false in second for a code already seen.
        EXPECT_TRUE(found.insert(item->itemCode).second) << "found twice: " << item->itemCode;
    }
    EXPECT_EQ(found, codes);
    EXPECT_EQ(Search(player, player), Messages{"cc你在成都没有搜寻到任何有用的东西。"});
    // The empty reply and an item count of zero show every scrap was taken.
    EXPECT_EQ(ws.Cell(kX, kY).GetGroundItemCount(), 0);
}

// Two players search the same cell at once: every scrap is found by exactly one of them.
TEST_F(BattlefieldSearches, SimultaneousSearchesNeverShareAFind) {
    const int second = server.AddPlayer("乙", 0);
    std::set<int> codes;
    ws.With([&](World& w) {
        for (int id = 1; id <= 40; ++id) {
            // 40 scraps, codes 30001 to 30040.
            codes.insert(30000 + id);
            w.mapGrid[kX][kY].InsertGroundItem(30000 + id);
        }
    });
    std::vector<std::thread> searchers;
    for (const int index : {player, second}) {
        const std::string text = WriteMessage(BattlefieldSearchRequest{index, kX, kY});
        const std::string address = server.AddressOf(index);
        // The lambda copies text and address because the loop's locals end before the threads
        // finish; ws is shared by reference.
        searchers.emplace_back([&, text, address] {
            // 2 threads × 25 = 50 searches for 40 scraps.
            for (int k = 0; k < 25; ++k) AnswerBattlefieldSearch(ws.game(), text, address);
        });
    }
    for (std::thread& t : searchers) t.join();
    std::multiset<int> found;
    int empty = 0;
    for (const int index : {player, second}) {
        for (const std::string& message : server.ReceivedBy(index)) {
            // A reply that does not parse as ItemFound counts as an empty search.
            if (const auto item = ReadMessage<ItemFound>(message))
                found.insert(item->itemCode);
            else
                ++empty;
        }
    }
    // The set holds every code, and the multiset's size equals the set's, so no code came back
    // twice.
    EXPECT_EQ(std::set<int>(found.begin(), found.end()), codes);
    EXPECT_EQ(found.size(), codes.size());
    // 50 - 40 = 10 searches found nothing.
    EXPECT_EQ(empty, 10);
}

TEST_F(BattlefieldSearches, NewsNamesThePieceFound) {
    struct Case {
        int code;
        std::string text;
    };
    // The expected text pairs 12017 with weapon 17 and part name 2 of its category. 30079 goes
    // with skill 79 and 21005 with armour 5 and armour part name 1.
    const std::string text = ws.With([](World& w) {
        const GameEntity& weapon = w.weaponTable[17];
        return weapon.GetName() + "的" + w.weaponPartNames[weapon.GetCategory()].names[2];
    });
    const std::string skill = ws.With([](World& w) { return w.skillTable[79].GetName() + "的残卷"; });
    const std::string armour = ws.With([](World& w) { return w.armourTable[5].GetName() + "的" + w.armourPartNames[1]; });
    for (const Case& c : {Case{12017, text}, Case{30079, skill}, Case{21005, armour}}) {
        ws.With([&](World& w) { w.mapGrid[kX][kY].InsertGroundItem(c.code); });
        // The reply is "iikk" followed by the code in decimal.
        EXPECT_EQ(Search(player, player), Messages{"iikk" + std::to_string(c.code)});
        EXPECT_EQ(ws.LastNews(), "甲在成都捡到一片" + c.text + "。");
    }
}

TEST_F(BattlefieldSearches, RefusedInTheFinalStageAndIgnoredForAnotherIndex) {
    ws.With([&](World& w) { w.mapGrid[kX][kY].InsertGroundItem(30079); });
    const int other = server.AddPlayer("乙", 0);
    // The player's address with the other player's index is dropped, and neither player hears
    // anything.
    EXPECT_EQ(Search(other, player), Messages{});
    EXPECT_EQ(server.ReceivedBy(other), Messages{});
    ws.With([](World& w) { w.serverState.finalStage = 1; });
    EXPECT_EQ(Search(player, player), Messages{"cc列城烽烟已经进入最后决战阶段，无法操作此项！"});
    // The refused search leaves the scrap on the ground.
    EXPECT_EQ(ws.Cell(kX, kY).GetGroundItemCount(), 1);
}

}  // namespace
}  // namespace lc
