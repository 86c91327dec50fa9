/*
 * Applies player reports (texts starting "mm") to the world through ApplyPlayerReport, or through
 * HandlePlayerReport when the sender's address must be matched. Each test then inspects players,
 * generals, map cells and news. The fixture gives 甲 and 乙 500 gold each, gives 甲 general 30 with
 * 60 stamina and 3000 troops, gives 乙 general 31, and makes cell (5, 3) 甲's city. Helpers on ws
 * take the world lock. ReadyToFall resets general 30 so that one general can be made to fall round
 * after round.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/text.h"
#include "protocol/wire_messages.h"
#include "roster/general_table.h"
#include "server/admission/password_hash.h"
#include "server/player_reports.h"
#include "server/world_server.h"

namespace lc {
namespace {

using testing::Messages;

// Throughout, general 30 is the reporting player's own and general 31 belongs to the other player.
constexpr int kGeneral = 30;

class PlayerReports : public ::testing::Test {
protected:
    void SetUp() override {
        player = server.AddPlayer("甲", 500);
        other = server.AddPlayer("乙", 500);
        ws.With([&](World& w) {
            w.roster[kGeneral].SetOwner(player);
            w.roster[kGeneral].SetHp(60);
            w.roster[kGeneral].SetTroops(3000);
            w.roster[31].SetOwner(other);
            w.mapGrid[5][3].SetOwner(player);  // his city 襄阳, where his generals may guard
        });
    }
    // His general at his post in (2, 3), about to be reported fallen; the player in that stance.
    void ReadyToFall(int state, int opponent, int rank = 5, int deathsBefore = 0) {
        ws.With([&](World& w) {
            GameEntity& g = w.roster[kGeneral];
            g.SetOwner(player);
            g.SetHp(60);
            g.SetLevel(rank);
            // The death count is set per case because it decides, together with rank, whether a
            // fallen general survives.
            g.SetDeathCount(deathsBefore);
            g.SetMapX(2);
            g.SetMapY(3);
            w.playerTable[player].state = state;
            w.playerTable[player].opponentId = opponent;
            w.playerTable[player].gold = 500;
            w.playerTable[player].cellX = 0;  // nowhere to drop anything
        });
    }
    // message is a whole "mm" text; it is applied as the player's own report.
    void Report(const std::string& message) { ApplyPlayerReport(ws.game(), player, message.substr(8)); }

    // Compared with the defaulted operator==, so a change to any field of the player, general 30,
    // cell (5, 3) or the news count fails a case.
    struct Snapshot {
        PlayerRecord player;
        GameEntity general;
        MapCell cell;
        int news;
        bool operator==(const Snapshot&) const = default;
    };
    Snapshot Take() {
        return ws.With([&](World& w) {
            return Snapshot{w.playerTable[player], w.roster[kGeneral], w.mapGrid[5][3],
                            w.serverState.newsLog.Count()};
        });
    }

    testing::WorldServer ws;
    testing::ServerWithPlayers& server = ws.server;
    int player = 0, other = 0;
};

TEST_F(PlayerReports, OnlyTheSendersOwnIndexIsActedOn) {
    const std::string address = server.AddressOf(player);
    // The first three carry the other player's index, 0 and 3; then come a bare index with no body
    // and a bare "mm". None may move gold, and only the report with the sender's own index sets
    // gold 1 and score 2.
    for (const std::string& text : {WriteMessage(GoldScoreReport{other, 1, 2}), WriteMessage(GoldScoreReport{0, 1, 2}),
                                    WriteMessage(GoldScoreReport{3, 1, 2}), std::string("mm     1"), std::string("mm")}) {
        HandlePlayerReport(ws.game(), text, address);
        EXPECT_EQ(ws.Player(player).gold, 500) << text;
        EXPECT_EQ(ws.Player(other).gold, 500) << text;
    }
    HandlePlayerReport(ws.game(), WriteMessage(GoldScoreReport{player, 1, 2}), address);
    EXPECT_EQ(ws.Player(player).gold, 1);
    EXPECT_EQ(ws.Player(player).score, 2);
}

// Every one of these is ignored as a whole: nothing of the player, his general or a cell moves.
TEST_F(PlayerReports, OutOfRangeReportsChangeNothing) {
    ws.With([&](World& w) { w.mapGrid[5][3].SetOwner(player); });
    // Negative amounts, another player's general 31, cell (5, 0), armour 29, a riddle reward of
    // kMaxAmount, trailing "x" after a full body, a cut-short "cc" body and the unknown code "zz"
    // are each rejected whole.
    const std::string cases[] = {
        WriteMessage(GoldScoreReport{player, -1, 10}),
        WriteMessage(GoldScoreReport{player, 10, -1}),
        WriteMessage(TaskRewardReport{player, -1, 10, "新闻"}),
        WriteMessage(DuelResultReport{player, kGeneral, 20, -1, 10, 10, 53}),
        WriteMessage(DuelResultReport{player, kGeneral, 20, 100, -1, 10, 53}),
        WriteMessage(GeneralCareReport{player, kGeneral, -1, 100, 10}),
        WriteMessage(GeneralCareReport{player, kGeneral, 60, -1, 10}),
        WriteMessage(GeneralCareReport{player, 31, 60, 100, 10}),  // not his
        WriteMessage(CityDefenceReport{player, 5, 3, -1, 10}),
        WriteMessage(GarrisonReport{player, kGeneral, 5, 0, 10}),
        WriteMessage(GarrisonReport{player, 31, 5, 3, 10}),
        WriteMessage(EquipmentReport{player, 2, kGeneral, 29, 10}),  // armour 29 does not exist
        WriteMessage(EquipmentReport{player, 1, 31, 5, 10}),
        WriteMessage(RiddleRewardReport{player, -5}),
        WriteMessage(RiddleRewardReport{player, kMaxAmount}),  // the gold would not fit its field
        "mm     1bb 30 20  100      10      1053x",
        "mm     1cc 30 20  100",
        "mm     1zz123",
    };
    for (const std::string& text : cases) {
        // Each case is compared with a snapshot taken just before it, so one case's effect cannot
        // hide another's.
        const Snapshot before = Take();
        Report(text);
        EXPECT_TRUE(Take() == before) << text;
    }
    EXPECT_EQ(server.ReceivedBy(player), Messages{});
}

TEST_F(PlayerReports, PasswordIsStoredHashedAndConfirmed) {
    // A password with an inner space is accepted; what is stored is a hash that PasswordMatches
    // against the plain text.
    Report(WriteMessage(SetPasswordReport{player, "ab 12"}));
    const std::string stored = ws.Player(player).password;
    EXPECT_TRUE(IsPasswordHash(stored)) << stored;
    EXPECT_TRUE(PasswordMatches(stored, "ab 12"));
    EXPECT_EQ(server.ReceivedBy(player), Messages{"cc密码设置成功！"});
    // Refused: empty, eleven characters, a CR LF inside, a leading space and a trailing space.
    // Each leaves the earlier hash and gets the same failure text.
    for (const char* refused : {"", "abcdefghijk", "ab\r\ncd", " ab12", "ab12 "}) {
        Report(WriteMessage(SetPasswordReport{player, refused}));
        EXPECT_EQ(ws.Player(player).password, stored) << refused;
        EXPECT_EQ(server.ReceivedBy(player), Messages{"cc密码设置失败：密码须为1-10个字符，且两端不能有空格。"}) << refused;
    }
}

TEST_F(PlayerReports, AFallenGeneralLeavesAndMaySurvive) {
    struct Case {
        const char* name;
        int rank, deathsBefore, state;
        bool survives, deathLine;
    };
    // Rank 5 with no earlier deaths survives, with stamina back to his maximum and troops at
    // command times 100. With two earlier deaths the third fall leaves 0 and 0. A fall in state 5
    // also writes a death line before the survival line.
    const Case cases[] = {
        {"FirstFallOfRankFive", 5, 0, 1, true, false},
        {"ThirdFallOfRankFive", 5, 2, 1, false, false},
        {"FallOnATask", 5, 0, 5, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadyToFall(c.state, c.state == 1 ? other : 0, c.rank, c.deathsBefore);
        const int newsBefore = static_cast<int>(ws.News().size());
        // Stamina 0 and troops 0 make this a fall; gold 800 and score 900 are stored in every
        // case.
        Report(WriteMessage(DuelResultReport{player, kGeneral, 0, 0, 800, 900, 0}));
        const GameEntity g = ws.General(kGeneral);
        EXPECT_EQ(g.GetOwner(), 0);
        EXPECT_EQ(g.GetMapX(), 0);
        EXPECT_EQ(g.GetMapY(), 0);
        EXPECT_EQ(g.GetDeathCount(), c.deathsBefore + 1);
        EXPECT_EQ(g.GetHp(), c.survives ? g.GetMaxHp() : 0);
        EXPECT_EQ(g.GetTroops(), c.survives ? g.GetCommand() * 100 : 0);
        EXPECT_EQ(ws.Player(player).gold, 800);
        EXPECT_EQ(ws.Player(player).score, 900);
        const std::vector<std::string> news = ws.News();
        std::vector<std::string> expected;
        if (c.deathLine) expected.push_back("甲麾下的" + g.GetName() + "在执行任务的过程中不幸战死！");
        if (c.survives) expected.push_back(g.GetName() + "浑身血污地从死尸堆中爬了出来，他死里逃生，隐遁回乡去了。");
        EXPECT_EQ(std::vector<std::string>(news.begin() + newsBefore, news.end()), expected);
    }
}

// A lord leads his side: at the end of his strength his troops carry him off the field. A
// report of his fall leaves him his owner's with 1 stamina, never dead and free for good.
TEST_F(PlayerReports, ALordIsCarriedOffNotKilled) {
    // State 1 is a duel against 乙 and state 5 a task. A lord of rank 10 with 4 deaths keeps his
    // owner, gets 1 stamina and 0 troops, keeps 4 deaths, and adds no news.
    for (const int state : {1, 5}) {
        SCOPED_TRACE(state);
        ReadyToFall(state, state == 1 ? other : 0, 10, 4);
        ws.With([&](World& w) { w.roster[kGeneral].SetCategory(kCategoryLordInPlay); });
        const size_t newsBefore = ws.News().size();
        Report(WriteMessage(DuelResultReport{player, kGeneral, 0, 0, 800, 900, 0}));
        const GameEntity g = ws.General(kGeneral);
        EXPECT_EQ(g.GetOwner(), player);
        EXPECT_EQ(g.GetHp(), 1);
        EXPECT_EQ(g.GetTroops(), 0);
        EXPECT_EQ(g.GetMapX(), 0);
        EXPECT_EQ(g.GetDeathCount(), 4);
        EXPECT_EQ(ws.News().size(), newsBefore);
        EXPECT_EQ(ws.Player(player).gold, 800);
    }
    // Nor does a cure leave him without stamina.
    Report(WriteMessage(GeneralCareReport{player, kGeneral, 0, 100, 700}));
    EXPECT_EQ(ws.General(kGeneral).GetHp(), 1);
}

// A fall is a death once: reported again and again for a general no longer his, it counts
// nothing more (and the count stays within what the snapshot keeps).
TEST_F(PlayerReports, ADeadGeneralsFallIsCountedOnce) {
    // Rank 4 with 2 earlier deaths: the first fall makes 3 and frees him, and later reports find
    // him no longer 甲's, so they count nothing.
    ReadyToFall(1, other, 4, 2);
    Report(WriteMessage(DuelResultReport{player, kGeneral, 0, 0, 800, 900, 0}));
    EXPECT_EQ(ws.General(kGeneral).GetDeathCount(), 3);
    for (int k = 0; k < 50; ++k) Report(WriteMessage(DuelResultReport{player, kGeneral, 0, 0, 800, 900, 0}));
    EXPECT_EQ(ws.General(kGeneral).GetDeathCount(), 3);
    EXPECT_EQ(ws.General(kGeneral).GetOwner(), 0);
}

TEST_F(PlayerReports, ALostCityIsFreedOnlyWhenItWasTheReporters) {
    ws.With([&](World& w) {
        w.mapGrid[5][3].SetOwner(player);
        w.mapGrid[5][3].SetDefence(70);
        w.mapGrid[2][3].SetOwner(other);
    });
    // Both texts are malformed in the last field (a space, and an unreadable "000"), so neither
    // frees (5, 3).
    Report("mm     1bb 30 60 3000     500       0 0");
    Report("mm     1bb 30 60 3000     500       000");
    EXPECT_EQ(ws.Cell(5, 3).GetOwner(), player);
    // The last field 23 matches cell (2, 3), which is 乙's, so it stays his; 53 matches 甲's cell
    // (5, 3), which loses its owner but keeps defence 70.
    Report(WriteMessage(DuelResultReport{player, kGeneral, 60, 3000, 500, 0, 23}));
    EXPECT_EQ(ws.Cell(2, 3).GetOwner(), other);
    Report(WriteMessage(DuelResultReport{player, kGeneral, 60, 3000, 500, 0, 53}));
    EXPECT_EQ(ws.Cell(5, 3).GetOwner(), 0);
    EXPECT_EQ(ws.Cell(5, 3).GetDefence(), 70);
}

// A general falls only where his player can be fighting: in a duel against a present opponent,
// or in a task or beast battle. Elsewhere a fall is no report at all.
TEST_F(PlayerReports, AFallIsTakenOnlyInABattle) {
    struct Case {
        const char* name;
        int state, opponent;
        bool falls;
    };
    // Opponent -2 is a challenge from 乙 still awaiting 甲's answer, which is not yet a duel. Only
    // InADuel and OnATask fall, and elsewhere gold staying at 500 shows the whole report was
    // dropped.
    const Case cases[] = {
        {"Idle", 0, 0, false},
        {"TruceSign", 2, 0, false},
        {"ChallengeAwaitingHisAnswer", 1, -2, false},
        {"InADuel", 1, 2, true},
        {"OnATask", 5, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ReadyToFall(c.state, c.opponent);
        Report(WriteMessage(DuelResultReport{player, kGeneral, 0, 0, 800, 900, 0}));
        EXPECT_EQ(ws.General(kGeneral).GetOwner(), c.falls ? 0 : player);
        EXPECT_EQ(ws.General(kGeneral).GetDeathCount(), c.falls ? 1 : 0);
        EXPECT_EQ(ws.Player(player).gold, c.falls ? 800 : 500);
    }
    // A general who comes out of a battle standing is reported whatever the stance.
    ws.With([&](World& w) {
        w.playerTable[player].state = 0;
        w.roster[kGeneral].SetOwner(player);
    });
    // Stamina 40 is no fall, so it is stored even in state 0.
    Report(WriteMessage(DuelResultReport{player, kGeneral, 40, 2000, 700, 900, 0}));
    EXPECT_EQ(ws.General(kGeneral).GetHp(), 40);
}

TEST_F(PlayerReports, CityWorksOnlyOnHisOwnCities) {
    ws.With([&](World& w) {
        w.mapGrid[2][3].SetOwner(other);
        w.mapGrid[2][3].SetDefence(300);
        w.mapGrid[4][4].SetDefence(50);
    });
    // Works on 乙's cell (2, 3), on the unowned (4, 4), and a garrison at (2, 3) are all refused,
    // so gold stays at 500.
    Report(WriteMessage(CityDefenceReport{player, 2, 3, 0, 450}));
    Report(WriteMessage(CityDefenceReport{player, 4, 4, 0, 450}));
    Report(WriteMessage(GarrisonReport{player, kGeneral, 2, 3, 450}));
    EXPECT_EQ(ws.Cell(2, 3).GetDefence(), 300);
    EXPECT_EQ(ws.Cell(4, 4).GetDefence(), 50);
    EXPECT_EQ(ws.General(kGeneral).GetMapX(), 0);
    EXPECT_EQ(ws.Player(player).gold, 500);
    // A general of his still on guard in a city that is not his does not make its walls his.
    ws.With([&](World& w) {
        w.roster[kGeneral].SetMapX(2);
        w.roster[kGeneral].SetMapY(3);
    });
    Report(WriteMessage(CityDefenceReport{player, 2, 3, 310, 450}));
    EXPECT_EQ(ws.Cell(2, 3).GetDefence(), 300);
    ws.With([&](World& w) { w.mapGrid[2][3].SetOwner(player); });
    // Once (2, 3) is 甲's, the same report sets defence 310 and charges gold down to 450.
    Report(WriteMessage(CityDefenceReport{player, 2, 3, 310, 450}));
    EXPECT_EQ(ws.Cell(2, 3).GetDefence(), 310);
    EXPECT_EQ(ws.Player(player).gold, 450);
}

TEST_F(PlayerReports, AGeneralFallenForGoodIsNotBroughtBack) {
    // General 40 is ownerless with 0 stamina, rank 4 and 2 deaths; a report of 90 stamina and 3000
    // troops must not restore him.
    ws.With([](World& w) {
        w.roster[40].SetOwner(0);
        w.roster[40].SetHp(0);
        w.roster[40].SetLevel(4);
        w.roster[40].SetDeathCount(2);
        w.roster[40].SetTroops(0);
    });
    Report(WriteMessage(DuelResultReport{player, 40, 90, 3000, 500, 0, 0}));
    EXPECT_EQ(ws.General(40).GetHp(), 0);
    EXPECT_EQ(ws.General(40).GetTroops(), 0);
}

TEST_F(PlayerReports, ADuelResultForAnotherPlayersGeneralStoresOnlyGoldAndScore) {
    ws.With([&](World& w) {
        w.playerTable[player].state = 1;
        w.playerTable[player].opponentId = other;
    });
    // Stamina 0 for 乙's general 31 kills nothing; only gold 321 and score 654 reach 甲's record.
    Report(WriteMessage(DuelResultReport{player, 31, 0, 0, 321, 654, 0}));
    EXPECT_EQ(ws.General(31).GetOwner(), other);
    EXPECT_GT(ws.General(31).GetHp(), 0);
    EXPECT_EQ(ws.Player(player).gold, 321);
    EXPECT_EQ(ws.Player(player).score, 654);
}

TEST_F(PlayerReports, StoredValues) {
    // 80 is below his maximum of 85, so it is stored as reported.
    Report(WriteMessage(GeneralCareReport{player, kGeneral, 80, 4500, 480}));  // his maximum is 85
    EXPECT_EQ(ws.General(kGeneral).GetHp(), 80);
    EXPECT_EQ(ws.General(kGeneral).GetTroops(), 4500);
    EXPECT_EQ(ws.Player(player).gold, 480);

    Report(WriteMessage(StanceReport{player, 3}));
    EXPECT_EQ(ws.Player(player).state, 3);

    Report(WriteMessage(CityDefenceReport{player, 5, 3, 120, 470}));
    EXPECT_EQ(ws.Cell(5, 3).GetDefence(), 120);
    EXPECT_EQ(ws.Player(player).gold, 470);

    Report(WriteMessage(ChatAcceptReport{player, 1}));
    EXPECT_EQ(ws.Player(player).acceptsChat, 1);

    // The task reward stores gold and score as given, and the empty text after them still adds a
    // news line.
    Report(WriteMessage(TaskRewardReport{player, 1000, 2000, ""}));
    EXPECT_EQ(ws.Player(player).gold, 1000);
    EXPECT_EQ(ws.Player(player).score, 2000);
    EXPECT_EQ(ws.LastNews(), "") << "an empty rest is an empty news line";
}

TEST_F(PlayerReports, RiddleRewardsWriteNewsFromTen) {
    const int newsBefore = static_cast<int>(ws.News().size());
    // The riddle amount is added to gold: 9 makes 509 with no news; 10 makes 519 and writes news.
    Report("mm     1ee9");
    EXPECT_EQ(ws.Player(player).gold, 509);
    EXPECT_EQ(static_cast<int>(ws.News().size()), newsBefore);
    Report("mm     1ee10");
    EXPECT_EQ(ws.Player(player).gold, 519);
    EXPECT_EQ(ws.LastNews(), "甲解谜成功，奖励黄金10两！");
}

TEST_F(PlayerReports, GarrisonAndRecall) {
    const std::string name = ws.General(kGeneral).GetName();
    // Guarding (5, 3), his city 襄阳, moves the general there, stores gold 450 and names the city in
    // the news; recalling to (0, 0) writes no news.
    Report(WriteMessage(GarrisonReport{player, kGeneral, 5, 3, 450}));
    EXPECT_EQ(ws.General(kGeneral).GetMapX(), 5);
    EXPECT_EQ(ws.General(kGeneral).GetMapY(), 3);
    EXPECT_EQ(ws.Player(player).gold, 450);
    EXPECT_EQ(ws.LastNews(), "甲派" + name + "到襄阳驻守。");
    const int newsBefore = static_cast<int>(ws.News().size());
    Report(WriteMessage(GarrisonReport{player, kGeneral, 0, 0, 450}));
    EXPECT_EQ(ws.General(kGeneral).GetMapX(), 0);
    EXPECT_EQ(static_cast<int>(ws.News().size()), newsBefore);
}

TEST_F(PlayerReports, EquipmentReplacesWhatIsInHandOrWorn) {
    ws.With([](World& w) {
        GameEntity& g = w.roster[kGeneral];
        g.SetWeaponAt(3, 1);
        g.SetArmourAt(4, 1);
    });
    const int weapons = ws.General(kGeneral).GetWeaponCount();
    // The report with 17 lands in weapon slot 1 and the one with 9 in armour slot 1, with the
    // weapon count unchanged, so a purchase replaces the item there rather than adding one; gold
    // ends at 200 from the last report.
    Report(WriteMessage(EquipmentReport{player, 1, kGeneral, 17, 300}));
    Report(WriteMessage(EquipmentReport{player, 7, kGeneral, 9, 200}));
    const GameEntity g = ws.General(kGeneral);
    EXPECT_EQ(g.GetWeaponAt(1), 17);
    EXPECT_EQ(g.GetWeaponCount(), weapons);
    EXPECT_EQ(g.GetArmourAt(1), 9);
    EXPECT_EQ(ws.Player(player).gold, 200);
    const std::string armour = ws.With([](World& w) { return w.armourTable[9].GetName(); });
    EXPECT_EQ(ws.LastNews(), "甲给" + g.GetName() + "买了一件" + armour + "！");
}

// A hunt that ends gives the player back his state, whatever became of the beast: only the
// beast he hunts is marked killed or let go. A hunt's end reported outside a task or beast battle
// (in a player duel, under the truce sign) leaves his state as it is.
TEST_F(PlayerReports, HuntResults) {
    struct Case {
        const char* name;
        int result, engagedBy, beastX;
        bool swept;  // the full hour took every beast off the map meanwhile
        int engagement;
        bool news;
        int state = 5;  // the player's before the report
    };
    // Killed: the beast at (4, 4) engaged by index 1 and result 1 give engagement -1 and news.
    // Failed resets it to 0. BeastMovedOn has the beast at (5, 4), not the reported (4, 4), so
    // engagement stays 1. SomeoneElsesBeast stays 2. States 1 and 2 are kept; state 5 returns to
    // 0.
    const Case cases[] = {
        {"Killed", 1, 1, 4, false, -1, true},
        {"Failed", -1, 1, 4, false, 0, false},
        {"BeastMovedOn", 1, 1, 5, false, 1, false},
        {"SomeoneElsesBeast", 1, 2, 4, false, 2, false},
        {"KilledAfterTheSweep", 1, 1, 4, true, 0, false},
        {"FailedAfterTheSweep", -1, 1, 4, true, 0, false},
        {"FailedInAPlayerDuel", -1, 1, 4, false, 0, false, 1},
        {"NoBeastInAPlayerDuel", -1, 1, 4, true, 0, false, 1},
        {"UnderTheTruceSign", -1, 1, 4, true, 0, false, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ws.With([&](World& w) {
            w.beasts.Clear();
            if (!c.swept) {
                GameEntity beast = w.banditKindTable[20];
                beast.SetMapX(c.beastX);
                beast.SetMapY(4);
                beast.SetEngagement(c.engagedBy);
                w.beasts.Append(beast);
            }
            w.playerTable[player].state = c.state;
        });
        const int newsBefore = static_cast<int>(ws.News().size());
        Report(WriteMessage(HuntResultReport{player, c.result, 4, 4, 20}));
        EXPECT_EQ(ws.Player(player).state, c.state == 5 ? 0 : c.state);
        if (!c.swept) {
            // The one appended beast is read back at index 1.
            const GameEntity beast = ws.With([](World& w) { return w.beasts[1]; });
            EXPECT_EQ(beast.GetEngagement(), c.engagement);
            if (c.news) {
                EXPECT_EQ(ws.LastNews(), "甲在洛阳斩杀了" + beast.GetName() + "！");
            }
        }
        if (!c.news) {
            EXPECT_EQ(static_cast<int>(ws.News().size()), newsBefore);
        }
    }
}

// What a player reports of a general's strength is stored up to his maximum, as the player's own
// list shows it: a heal in a duel lifts him above it for that duel only.
TEST_F(PlayerReports, AReportedStrengthIsBoundedByTheGeneralsMaximum) {
    const int maxHp = ws.General(kGeneral).GetMaxHp();
    ws.With([&](World& w) {
        w.playerTable[player].state = 1;
        w.playerTable[player].opponentId = other;
    });
    struct Case {
        const char* name;
        std::string report;
        int hp;
    };
    // maxHp + 449 and maxHp + 1 are both stored as maxHp, maxHp - 1 as itself, in a duel and in a
    // care report alike.
    const Case cases[] = {
        {"DuelAboveTheMaximum", WriteMessage(DuelResultReport{player, kGeneral, maxHp + 449, 100, 10, 10, 0}), maxHp},
        {"DuelAtTheMaximum", WriteMessage(DuelResultReport{player, kGeneral, maxHp, 100, 10, 10, 0}), maxHp},
        {"DuelBelowIt", WriteMessage(DuelResultReport{player, kGeneral, maxHp - 1, 100, 10, 10, 0}), maxHp - 1},
        {"CareAboveTheMaximum", WriteMessage(GeneralCareReport{player, kGeneral, maxHp + 1, 100, 10}), maxHp},
        {"CareAtTheMaximum", WriteMessage(GeneralCareReport{player, kGeneral, maxHp, 100, 10}), maxHp},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Stamina is lowered to 1 before each case so that the stored value must come from the
        // report; the comma makes the lambda return 0 for With.
        ws.With([&](World& w) { return w.roster[kGeneral].SetHp(1), 0; });
        Report(c.report);
        EXPECT_EQ(ws.General(kGeneral).GetHp(), c.hp);
        EXPECT_EQ(ws.Player(player).gold, 10) << "the rest of the report is stored";
    }
}

}  // namespace
}  // namespace lc
