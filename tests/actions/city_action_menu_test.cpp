// The city-action menu: its lines, the order of its checks, curing and raising troops.
#include "world_actions_fixture.h"

namespace lc::testing {
namespace {

// Each test starts with general 100 added at position p and his menu already shown, with its
// opening sounds taken away.
class CityActionMenu : public WorldActions {
protected:
    void SetUp() override {
        WorldActions::SetUp();
        p = AddGeneral(100);
        ShowCityActionMenu(*game, p);
        TakeSounds();
    }
    // Position of general 100 among the own generals, used for every General(p) call.
    int p = 0;
};

// Line five offers attacking unless the city is the player's or the general already holds a post;
// a post at (4, 4) switches it to strengthening even when the city at (1, 3) is foreign.
TEST_F(CityActionMenu, LinesCarryTheGeneralAndLineFiveFollowsOwnershipAndDuty) {
    struct Case {
        const char* name;
        int cellOwner;
        int garrisonX;
        const char* lineFive;
    };
    const Case cases[] = {
        {"ForeignCity", 3, 0, "5. 攻城掠地（10两黄金）"},
        {"FreeCity", 0, 0, "5. 攻城掠地（10两黄金）"},
        {"OwnCity", kPlayer, 0, "5. 加强城防（10两黄金）"},
        {"ForeignCityGeneralOnDuty", 3, 4, "5. 加强城防（10两黄金）"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        W().mapGrid[1][3].SetOwner(c.cellOwner);
        General(p).SetMapX(c.garrisonX);
        General(p).SetMapY(c.garrisonX);
        // Resetting the list mode shows that each call sets GeneralActions again.
        W().listMode = ListMode::Idle;
        ShowCityActionMenu(*game, p);
        const Texts expected = {"黄金500两，你要让" + General(p).GetName() + "做什么？",
                                "1. 招贤纳士（50两黄金）", "2. 治疗伤势（20两黄金）", "3. 招兵买马（20两黄金）",
                                "4. 购买装备", c.lineFive, "6. 人员调动（5两黄金）", "7. 拢络人才（50两黄金）",
                                "8. 任务搜寻", "9. 战场搜寻", "10. 比武打擂（20两黄金）", "返回"};
        EXPECT_EQ(Lines(), expected);
        EXPECT_EQ(Window().ItemData(Control::SelectionList, 0), 0);
        for (int row = 1; row <= 11; ++row) EXPECT_EQ(Window().ItemData(Control::SelectionList, row), General(p).GetId());
        EXPECT_EQ(Window().Current(Control::SelectionList), 0);
        EXPECT_EQ(Window().Focus(), Control::SelectionList);
        EXPECT_EQ(W().listMode, ListMode::GeneralActions);
    }
}

// busy is the throttle: refusals for gold, for no need or for the tournament leave it at 0, while
// passing them sets it to 2 even if a later check, such as the missing task, refuses; at 1 even 返回
// only plays "busy" and leaves it at 1.
TEST_F(CityActionMenu, ChecksRunInOrderAndOnlyThePassedOnesSetTheThrottle) {
    struct Case {
        const char* name;
        int choice;
        int gold;
        bool hurt;        // below full HP
        bool fewTroops;   // below full troops
        int arenaScore;
        int busy;
        Texts sounds;     // "V_" stands for the general's voice
        bool text;        // the tournament refusal in the display box
        int busyAfter;
        int listMode;
    };
    // GoldBeforeNeed shows the gold check runs before the need check: with 15 gold and no wound
    // the refusal is for gold, not "ban".
    const Case cases[] = {
        {"Recruit49", 1, 49, true, true, 0, 0, {"broken", "V_surprise"}, false, 0, ListMode::GeneralActions},
        {"Cure19", 2, 19, true, true, 0, 0, {"broken", "V_surprise"}, false, 0, ListMode::GeneralActions},
        {"Troops19", 3, 19, true, true, 0, 0, {"broken", "V_surprise"}, false, 0, ListMode::GeneralActions},
        {"GoldBeforeNeed", 2, 15, false, true, 0, 0, {"broken", "V_surprise"}, false, 0, ListMode::GeneralActions},
        {"NoCureNeeded", 2, 500, false, true, 0, 0, {"ban"}, false, 0, ListMode::GeneralActions},
        {"NoTroopsNeeded", 3, 500, true, false, 0, 0, {"ban"}, false, 0, ListMode::GeneralActions},
        {"InTournament", 4, 500, true, true, 1, 0, {"ban"}, true, 0, ListMode::GeneralActions},
        {"InTournamentTaskSearch", 8, 500, true, true, 2, 0, {"ban"}, true, 0, ListMode::GeneralActions},
        {"BusyEvenToGoBack", 11, 500, true, true, 0, 1, {"busy"}, false, 1, ListMode::GeneralActions},
        {"InTournamentMayGoBack", 11, 500, true, true, 1, 0, {}, false, 2, ListMode::Generals},
        {"NoTaskForTheSearch", 8, 500, true, true, 0, 0, {"ban"}, false, 2, ListMode::GeneralActions},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        W().profile.SetGold(c.gold);
        General(p).SetHp(General(p).GetMaxHp() - (c.hurt ? 1 : 0));
        // Full troops are the general's command times 100, so fewTroops leaves him one short.
        General(p).SetTroops(General(p).GetCommand() * 100 - (c.fewTroops ? 1 : 0));
        General(p).SetScore(c.arenaScore);
        W().localPlayer.busy = c.busy;
        ShowCityActionMenu(*game, p);
        Window().SetText(Control::DisplayBox, "");
        Choose(c.choice);
        Texts expected;
        // Entries starting with "V_" become the general's voice, e.g. "V_surprise" turns into
        // Voice(p, "surprise").
        for (const std::string& s : c.sounds) expected.push_back(s.rfind("V_", 0) == 0 ? Voice(p, s.substr(2)) : s);
        EXPECT_EQ(TakeSounds(), expected);
        if (c.text) { EXPECT_EQ(Display(), General(p).GetName() + "正在比武打擂，暂时不能做其他事了！"); }
        EXPECT_EQ(W().localPlayer.busy, c.busyAfter);
        EXPECT_EQ(W().listMode, c.listMode);
        // No case pays anything, refused or not.
        EXPECT_EQ(Gold(), c.gold);
    }
    // The display still holds the last case's text, the refusal of a task search with no task.
    EXPECT_EQ(Display(), "你现在没有任务在身，还不快去领取任务！？");
    // None of the eleven choices sent a message.
    EXPECT_TRUE(Sent().empty());
}

TEST_F(CityActionMenu, CuringAndRaisingTroopsPayReportAndKeepTheMenu) {
    GameEntity& g = General(p);
    g.SetHp(1);
    g.SetTroops(0);
    const int maxHp = g.GetMaxHp();
    const int fullTroops = g.GetCommand() * 100;

    Choose(2);
    EXPECT_EQ(g.GetHp(), maxHp);
    // Curing costs 20 gold: 500 drops to 480.
    EXPECT_EQ(Gold(), 480);
    EXPECT_EQ(TakeSounds(), (Texts{"cure", Voice(p, "groan")}));
    EXPECT_EQ(Display(), "张三派太医为" + g.GetName() + "开方敷药，包扎伤口，接骨疗伤，果然手到病除，" + g.GetName() +
                             "很快就恢复了健康。");
    EXPECT_EQ(Window().Focus(), Control::DisplayBox);
    EXPECT_EQ(Window().ItemText(Control::SelectionList, 0), "黄金480两，你要让" + g.GetName() + "做什么？");
    // A passed cure sets the throttle to 2, so it is cleared before the next choice.
    EXPECT_EQ(W().localPlayer.busy, 2);

    W().localPlayer.busy = 0;
    Choose(3);
    EXPECT_EQ(g.GetTroops(), fullTroops);
    EXPECT_EQ(Gold(), 460);
    EXPECT_EQ(TakeSounds(), (Texts{"recruit", Voice(p, "laugh")}));
    EXPECT_EQ(Display(), "张三为" + g.GetName() + "招兵买马，补充兵力，" + g.GetName() + "看着重整旗鼓的军容，不禁放声大笑。");
    EXPECT_EQ(Window().ItemText(Control::SelectionList, 0), "黄金460两，你要让" + g.GetName() + "做什么？");
    EXPECT_EQ(W().listMode, ListMode::GeneralActions);

    char care[64];
    // The care report carries the troops as they were, 0, and the gold after paying, 480; the
    // troop report that follows carries full troops and 460.
    std::snprintf(care, sizeof care, "mm%6dcc%3d%3d%5d%8d", kPlayer, g.GetId(), maxHp, 0, 480);
    char troops[64];
    std::snprintf(troops, sizeof troops, "mm%6dcc%3d%3d%5d%8d", kPlayer, g.GetId(), maxHp, fullTroops, 460);
    EXPECT_EQ(Sent(), (Texts{care, troops}));
}

TEST_F(CityActionMenu, ChoicesHandOnToTheirActions) {
    // Choice 4: the shop of 成都 for this general.
    Choose(4);
    EXPECT_EQ(W().listMode, ListMode::EquipmentShop);
    EXPECT_EQ(Window().ItemData(Control::SelectionList, 0), General(p).GetId());

    // Choice 5 in an own city strengthens it.
    W().mapGrid[1][3].SetOwner(kPlayer);
    ShowCityActionMenu(*game, p);
    // The throttle is cleared after the menu is shown again so choice 5 is not refused as busy.
    W().localPlayer.busy = 0;
    TakeSounds();
    Choose(5);
    EXPECT_EQ(TakeSounds(), Texts{"defence"});
    // Strengthening an own city costs 10 gold: 500 drops to 490.
    EXPECT_EQ(Gold(), 490);

    // Choice 7 with 49 gold is refused after the throttle; with 50 it asks for the talents.
    ShowCityActionMenu(*game, p);
    W().profile.SetGold(49);
    W().localPlayer.busy = 0;
    Choose(7);
    EXPECT_EQ(TakeSounds(), (Texts{"broken", Voice(p, "surprise")}));
    // The refusal came after the throttle was set, so busy is 2 although nothing was paid.
    EXPECT_EQ(W().localPlayer.busy, 2);
    W().profile.SetGold(50);
    W().localPlayer.busy = 0;
    Choose(7);
    EXPECT_EQ(W().chosenGeneral, General(p).GetId());
    EXPECT_EQ(Gold(), 50);  // asking costs nothing

    // Exactly two messages go out over these choices, checked by their opening text.
    const Texts sent = Sent();
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].substr(0, 10), "mm     7hh");
    EXPECT_EQ(sent[1], "ffgg13");
}

TEST_F(CityActionMenu, SearchesAndTheTournamentAreRefusedAfterTheThrottle) {
    // Nine scraps are too many for another battlefield search.
    for (int i = 0; i < 9; ++i) W().foundScraps.Append(GameEntity());
    Choose(9);
    EXPECT_EQ(TakeSounds(), Texts{"ban"});
    EXPECT_EQ(Display(), "你捡到的废铜烂铁太多了，先拿到铁匠铺或成衣铺去换成钱后再来捡吧。");
    // The refusal still leaves busy at 2, as the scrap check follows the throttle.
    EXPECT_EQ(W().localPlayer.busy, 2);

    // Nineteen gold are too few for the tournament, a tournament score notwithstanding.
    W().localPlayer.busy = 0;
    W().profile.SetGold(19);
    General(p).SetScore(3);
    Choose(10);
    EXPECT_EQ(TakeSounds(), (Texts{"broken", Voice(p, "surprise")}));
    EXPECT_EQ(W().localPlayer.busy, 2);
    EXPECT_TRUE(Sent().empty());

    // An escort searched at its destination is delivered.
    W().localPlayer.busy = 0;
    General(p).SetScore(0);
    // A task of kind 5 whose destination (1, 3) matches the city cell these tests use counts as
    // arrived, so choice 8 delivers it and sets its status to 1.
    W().currentTask.SetKindCode(5);
    W().currentTask.SetName("运镖");
    W().currentTask.SetMapX(1);
    W().currentTask.SetMapY(3);
    Choose(8);
    EXPECT_EQ(W().currentTask.GetStatus(), 1);
    EXPECT_EQ(TakeSounds(), Texts{"yunbiaook"});
}

}  // namespace
}  // namespace lc::testing
