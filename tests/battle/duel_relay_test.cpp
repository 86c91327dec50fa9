// A player duel as one client sees it over its real connection: the peer's messages come
// relayed from a scripted server on loopback, the player's own choices through the battle
// operations, time through the game timer.
#include <algorithm>
#include <limits>
#include <string>

#include "../client/connected_client.h"
#include "actions/arena_entry.h"
#include "battle/battle_setup.h"
#include "battle/use_battle_move.h"
#include "client/client_disconnected.h"
#include "shell/connection_failure.h"
#include "core/list_mode.h"
#include "data/action_rules.h"
#include "data/item_table.h"
#include "data/weapon_table.h"
#include "platform/text.h"

namespace lc::testing {
namespace {

constexpr int kPeer = 9;
constexpr int kOwnGeneral = 10;
constexpr int kEnemyGeneral = 20;

class DuelRelay : public ConnectedClient {
protected:
    void SetUp() override {
        ConnectedClient::SetUp();
        headless->timer.SetPeriod(1000);
        W().gameClock = 1000;
    }

    // The duel against player 9 from its start: BattleStart, the own general sent out, the
    // peer's general sent out (which opens the menus).
    void StartDuel(int cityId = 0) {
        if (W().ownGenerals.Empty()) W().ownGenerals.Append(Strong(kOwnGeneral));
        server.Send(BattleStart{cityId, kPeer, "老王"});
        ASSERT_TRUE(RunUntil([&] { return W().localPlayer.state == 1; }));
        SendGeneralToBattle(*game, 1);
        EXPECT_EQ(MessageKey(Sent()), FieldGeneral::kKey);
        PeerSendsOut(kEnemyGeneral);
        ASSERT_TRUE(RunUntil([&] { return W().listMode == ListMode::BattleActions; }));
    }
    // A general at full strength with HP to last many turns.
    GameEntity Strong(int id) {
        GameEntity g = W().roster[id].Clone();
        g.SetHp(900);
        g.SetMaxHp(900);
        g.SetMapX(0);  // with the player, not in a garrison
        g.SetMapY(0);
        return g;
    }
    void PeerSendsOut(int general) {
        server.SendText(WriteRelayed(FieldGeneral{kPeer, 7, general}));
        ASSERT_TRUE(RunUntil([&] { return W().localPlayer.opponentGeneral == general; }));
    }
    BattleMove PeerMove(int move, int power) {
        return BattleMove{.senderIndex = kPeer, .peerIndex = 7, .actionKind = 1, .actionId = move,
                          .weapon = W().enemyFighter.GetWeaponAt(1), .armour = W().enemyFighter.GetArmourAt(1),
                          .power = power};
    }
    // The peer's move, and a marker after it: once the marker's effect shows, the move was handled.
    void PeerPlays(const BattleMove& move) {
        server.SendText(WriteRelayed(move));
        PeerMarker();
    }
    // A text from the peer after what he sent before: once it shows, all that came before it
    // was handled.
    void PeerMarker() {
        const std::string mark = "标记" + Dec(++marks);
        server.SendText(WriteRelayed(PeerText{kPeer, 7, mark}));
        ASSERT_TRUE(RunUntil([&] { return Display() == mark; }));
    }
    // The player chooses the ordinary attack; its BattleMove goes to the server, after what the
    // turn before left of his general.
    void OwnPlays() {
        UseBattleMove(*game, 1);
        std::string sent = Sent();
        while (MessageKey(sent) == GeneralCareReport::kKey) sent = Sent();
        EXPECT_EQ(MessageKey(sent), BattleMove::kKey);
    }
    // The staging of the turn runs out on the timer; the next turn opens (or the duel ends).
    void StageToTheEnd() {
        for (int tick = 0; tick < 120 && W().listMode == ListMode::TurnRunning; ++tick) ASSERT_TRUE(headless->timer.Tick());
    }
    int Turns() { return W().localPlayer.battleLog.Count(); }
    int HistoryLines() { return W().localPlayer.history.Count(); }

    int marks = 0;
};

TEST_F(DuelRelay, APeerMoveThatArrivesWhileTheTurnIsStagedWaitsForTheOwnChoice) {
    StartDuel();
    OwnPlays();
    PeerPlays(PeerMove(1, 50));
    ASSERT_EQ(W().listMode, ListMode::TurnRunning);
    ASSERT_EQ(Turns(), 1);
    // The peer's client finished its staging first and its player answered at once.
    PeerPlays(PeerMove(2, 60));
    EXPECT_EQ(Turns(), 1);
    StageToTheEnd();
    ASSERT_EQ(W().listMode, ListMode::BattleActions);
    EXPECT_EQ(Turns(), 1);
    EXPECT_EQ(W().localPlayer.opponentPower, 60);
    EXPECT_EQ(W().enemyAction.GetName(), W().moveTable[2].GetName());
    OwnPlays();
    ASSERT_EQ(Turns(), 2);
    const std::string line = W().localPlayer.battleLog[2];
    EXPECT_NE(line.find(W().moveTable[1].GetName() + "对"), std::string::npos) << line;
    EXPECT_TRUE(line.ends_with(":" + W().schoolNames[W().moveTable[2].GetSeries()] + "60。")) << line;
    EXPECT_NE(Display().find("第2回合结束"), std::string::npos);
    // The next pair is the next turn's, not shifted by one.
    StageToTheEnd();
    PeerPlays(PeerMove(1, 40));
    EXPECT_EQ(Turns(), 2);
    OwnPlays();
    EXPECT_EQ(Turns(), 3);
}

// The peer's client tells the turn faster: his general's fall, then his next general, come while
// this client still tells the turn. Both wait for its end: the duel is won against the general
// who fell, and then the next one takes the field.
TEST_F(DuelRelay, TheOpponentsNextGeneralWaitsUntilTheEndOfTheDuelIsTold) {
    constexpr int kNextGeneral = 21;
    StartDuel();
    PeerPlays(PeerMove(1, 50));
    OwnPlays();
    ASSERT_EQ(W().listMode, ListMode::TurnRunning);
    server.SendText(WriteRelayed(GeneralFallen{kPeer, 7, -kEnemyGeneral}));
    server.SendText(WriteRelayed(FieldGeneral{kPeer, 7, kNextGeneral}));
    PeerMarker();
    EXPECT_EQ(W().localPlayer.wins, 0);
    EXPECT_EQ(W().enemyFighter.GetId(), kEnemyGeneral);
    EXPECT_EQ(W().localPlayer.opponentGeneral, kEnemyGeneral);
    StageToTheEnd();
    EXPECT_EQ(W().localPlayer.wins, 1);
    EXPECT_NE(Display().find("敌军大败！\r\n" + W().roster[kEnemyGeneral].GetName()), std::string::npos) << Display();
    EXPECT_EQ(W().localPlayer.opponentGeneral, kNextGeneral);
    EXPECT_EQ(W().enemyFighter.GetId(), kNextGeneral);
    EXPECT_EQ(W().listMode, ListMode::Generals);
}

// Both generals fall in the same turn, the own one the last general the player had, and the
// opponent's next general comes while the turn is still told. The game is over: that general
// never takes the field here, nothing goes to the server after the game-over report, and the
// game-over words stay, in a battle over a city as in the field, whether the server's answer to
// the own fall comes while the turn is told or after.
struct LastFall {
    const char* name;
    int cityId;
    bool answerWhileStaging;
};

class HeldGeneralAtGameOver : public DuelRelay, public ::testing::WithParamInterface<LastFall> {};

TEST_P(HeldGeneralAtGameOver, NeverTakesTheField) {
    constexpr int kNextGeneral = 21;
    const LastFall& c = GetParam();
    GameEntity last = Strong(kOwnGeneral);
    last.SetMapX(c.cityId / 10);
    last.SetMapY(c.cityId % 10);
    W().ownGenerals.Append(last);
    StartDuel(c.cityId);
    W().ownFighter.SetHp(1);
    W().ownFighter.SetLoyalty(1000);  // never taken alive
    W().ownFighter.SetForceChange(-500);  // his blow has no strength: the peer's wins
    const int challenges = CountSound("challenge");
    PeerPlays(PeerMove(1, 50));
    OwnPlays();
    ASSERT_EQ(W().listMode, ListMode::TurnRunning);
    const ReadResult<GeneralFallen> ownFall = ReadMessage<GeneralFallen>(Sent());  // out as the turn struck
    ASSERT_TRUE(ownFall);
    ASSERT_EQ(ownFall->outcome, -kOwnGeneral);
    // What it costs goes with it: a city that he alone held is lost.
    const ReadResult<DuelResultReport> result = ReadMessage<DuelResultReport>(Sent());
    ASSERT_TRUE(result);
    EXPECT_EQ(result->lostCity, c.cityId);
    server.SendText(WriteRelayed(GeneralFallen{kPeer, 7, -kEnemyGeneral}));
    server.SendText(WriteRelayed(FieldGeneral{kPeer, 7, kNextGeneral}));
    PeerMarker();
    if (c.answerWhileStaging) server.Send(FallenConfirmation{-kOwnGeneral});
    PeerMarker();
    // The staging runs out on the timer: the defeat is told at its end, or once the answer comes.
    for (int tick = 0; tick < 120 && W().listMode == ListMode::TurnRunning && !W().turnOutcome.told; ++tick)
        ASSERT_TRUE(headless->timer.Tick());
    if (!c.answerWhileStaging) server.Send(FallenConfirmation{-kOwnGeneral});
    ASSERT_TRUE(RunUntil([&] { return W().localPlayer.losses == 1; }));

    EXPECT_EQ(Sent(), WriteMessage(GameOverReport{7, kPeer}));
    EXPECT_TRUE(NothingSent()) << "the end of the game is reported once";
    EXPECT_EQ(headless->timer.Period(), 0);
    EXPECT_EQ(OpenMusic(), "gameover");
    EXPECT_EQ(CountSound("challenge"), challenges);
    EXPECT_NE(W().localPlayer.opponentGeneral, kNextGeneral);
    EXPECT_TRUE(Display().ends_with("非常不幸，你已经是孤家寡人了！游戏失败，连线已终止，您可以提交本次游戏的战果到声弈网，"
                                    "如想卷土重来，请你重新打开游戏程序再重整旗鼓吧。"))
        << Display();
    EXPECT_EQ(Window().Focus(), Control::DisplayBox);
}

const LastFall kLastFalls[] = {
    {"InTheField_AnswerWhileTheTurnIsTold", 0, true},
    {"InTheField_AnswerAfterItIsTold", 0, false},
    {"OverACity_AnswerWhileTheTurnIsTold", 13, true},
    {"OverACity_AnswerAfterItIsTold", 13, false},
};

INSTANTIATE_TEST_SUITE_P(BothFall, HeldGeneralAtGameOver, ::testing::ValuesIn(kLastFalls),
                         [](const ::testing::TestParamInfo<LastFall>& info) { return std::string(info.param.name); });

TEST_F(DuelRelay, TheTurnCountStartsAgainWithEveryGeneralTheOpponentSendsOut) {
    W().profile.SetBattleRound(4);  // the last duel ended in its fourth turn
    StartDuel();
    EXPECT_EQ(W().profile.GetBattleRound(), 0);
    PeerPlays(PeerMove(1, 50));
    OwnPlays();
    EXPECT_NE(Display().find("第1回合结束"), std::string::npos);
}

TEST_F(DuelRelay, APowerOutsideWhatThePeersGeneralCanReachCountsAsTheWeakestMove) {
    StartDuel();
    const GameEntity& enemy = W().roster[kEnemyGeneral];
    const GameEntity* weapon = &W().weaponTable[enemy.GetWeaponAt(1)];
    GameEntity atFull = enemy.Clone();
    const int honest = ComputeActionPower(atFull, weapon, W().moveTable[2], {});
    // Under an opponent's lowering of his force his attack's power turns negative.
    const int lowering = -(W().moveTable[2].GetForce() + 10);
    GameEntity lowered = enemy.Clone();
    lowered.SetForceChange(lowering);
    const int weakened = ComputeActionPower(lowered, weapon, W().moveTable[2], {});
    ASSERT_LT(weakened, 0);
    struct Case {
        const char* what;
        int forceChange;
        int move, power;
        int seenMove, seenPower;
    } cases[] = {
        {"an honest power", 0, 2, honest, 2, honest},
        {"an honest power under a lowering", lowering, 2, weakened, 2, weakened},
        {"far beyond his reach", 0, 2, 999999, 1, 0},
        {"far below his reach", lowering, 2, std::numeric_limits<int>::min(), 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        W().enemyFighter.SetForceChange(c.forceChange);
        W().ownFighter.SetHp(900);
        OwnPlays();
        const int turns = Turns();
        PeerPlays(PeerMove(c.move, c.power));
        ASSERT_EQ(Turns(), turns + 1);
        EXPECT_TRUE(W().localPlayer.battleLog[turns + 1].ends_with(
            ":" + W().schoolNames[W().moveTable[c.seenMove].GetSeries()] + Dec(c.seenPower) + "。"))
            << W().localPlayer.battleLog[turns + 1];
        EXPECT_GT(W().ownFighter.GetHp(), 700);
        StageToTheEnd();
        ASSERT_EQ(W().listMode, ListMode::BattleActions);
    }
}

// The peer's claim of his action, weapon and armour is bounded by what his general can have: a
// move whose needs he meets (with that weapon), his own special skills and the combination arts
// that his equipment and moves allow, any item; his own weapon or one of its class that a shop
// sells or a smith makes; his own armour or one that a shop sells or a smith makes. Anything else
// counts as the weakest move, the ordinary attack with no power behind it; equipment he cannot
// have gives way to the weapon and armour he came with.
TEST_F(DuelRelay, AClaimOfAnActionOrEquipmentHisGeneralCannotHaveCountsAsTheWeakestMove) {
    StartDuel();
    // The peer sends out a general with a special skill of his own.
    int skilled = 0;
    for (const GameEntity& general : W().roster)
        if (skilled == 0 && general.GetSkillCount() > 0 && W().weaponTable[general.GetWeaponAt(1)].GetCategory() >= 1)
            skilled = general.GetId();
    ASSERT_NE(skilled, 0);
    PeerSendsOut(skilled);
    ASSERT_EQ(W().listMode, ListMode::BattleActions);
    const GameEntity enemy = W().roster[skilled].Clone();
    const int ownWeapon = enemy.GetWeaponAt(1), ownArmour = enemy.GetArmourAt(1);
    const int weaponClass = W().weaponTable[ownWeapon].GetCategory();
    ASSERT_GE(weaponClass, 1);
    const auto firstWeapon = [&](auto&& wanted) {
        for (const GameEntity& weapon : W().weaponTable)
            if (weapon.GetId() != ownWeapon && wanted(weapon)) return weapon.GetId();
        return 0;
    };
    const auto firstArmour = [&](auto&& wanted) {
        for (const GameEntity& armour : W().armourTable)
            if (armour.GetId() != ownArmour && wanted(armour)) return armour.GetId();
        return 0;
    };
    const int onSale = firstWeapon([&](const GameEntity& w) {
        return w.GetCategory() == weaponClass && w.GetLevel() >= 1 && w.GetLevel() <= 5;
    });
    const int crafted = firstWeapon([&](const GameEntity& w) {
        return w.GetCategory() == weaponClass && w.GetSkillCount() > 0;
    });
    const int piercingElsewhere = firstWeapon([&](const GameEntity& w) {
        return w.GetCategory() != weaponClass && w.GetArmourPiercing() == 1;
    });
    const int poisonedElsewhere = firstWeapon([&](const GameEntity& w) {
        return w.GetCategory() != weaponClass && w.GetPoison() > 0;
    });
    // A beast's weapon of his class: neither sold nor made.
    const int neverMade = firstWeapon([&](const GameEntity& w) {
        return w.GetCategory() == weaponClass && w.GetLevel() > 5 && w.GetSkillCount() == 0;
    });
    const int armourOnSale = firstArmour([](const GameEntity& a) { return a.GetLevel() >= 1 && a.GetLevel() <= 5; });
    const int armourMade = firstArmour([](const GameEntity& a) { return a.GetSkillCount() > 0; });
    const int armourNeverMade = firstArmour([](const GameEntity& a) {
        return a.GetLevel() > 5 && a.GetSkillCount() == 0;
    });
    for (const int id :
         {onSale, crafted, piercingElsewhere, poisonedElsewhere, neverMade, armourOnSale, armourMade, armourNeverMade})
        ASSERT_NE(id, 0);
    int beyondLearning = 0;  // a move that asks more learning than he has
    for (const GameEntity& move : W().moveTable)
        if (beyondLearning == 0 && move.GetLearning() > enemy.GetLearning()) beyondLearning = move.GetId();
    ASSERT_NE(beyondLearning, 0);
    int notHisSkill = 0;  // a special skill he does not have
    for (int id = 1; id <= W().skillTable.Count() && notHisSkill == 0; ++id) {
        bool his = false;
        for (int i = 1; i <= enemy.GetSkillCount(); ++i) his = his || enemy.GetSkillAt(i) == id;
        if (!his && W().skillTable[id].GetKeyItemCount() == 0 && W().skillTable[id].GetCategory() >= 1) notHisSkill = id;
    }
    ASSERT_NE(notHisSkill, 0);

    // A combination art whose moves he can use with his own weapon and with the one a smith makes.
    const auto movesAllow = [&](const GameEntity& art, int weapon) {
        for (int i = 1; i <= art.GetSkillCount(); ++i)
            if (!MeetsActionRequirements(enemy, W().weaponTable[weapon].GetSeries(), W().moveTable[art.GetSkillAt(i)]))
                return false;
        return true;
    };
    int art = 0;
    for (const GameEntity& skill : W().skillTable)
        if (art == 0 && skill.GetKeyItemCount() >= 1 && movesAllow(skill, ownWeapon) && movesAllow(skill, crafted))
            art = skill.GetId();
    ASSERT_NE(art, 0);
    ASSERT_GE(W().weaponTable[crafted].GetLevel(), W().skillTable[art].GetWeaponAt(1));
    ASSERT_GE(W().armourTable[armourMade].GetLevel(), W().skillTable[art].GetArmourAt(1));
    ASSERT_LT(W().weaponTable[ownWeapon].GetLevel(), W().skillTable[art].GetWeaponAt(1));
    const int hisSkill = enemy.GetSkillAt(1);

    constexpr int kMove = 1, kSkill = 2, kItem = 3, kBeastAttack = 4;
    struct Case {
        const char* what;
        int kind, action, weapon, armour;
        bool actionKept, equipmentKept;
    } cases[] = {
        {"his own equipment", kMove, 2, ownWeapon, ownArmour, true, true},
        {"a weapon of his class from a shop", kMove, 2, onSale, ownArmour, true, true},
        {"a weapon of his class from a smith", kMove, 2, crafted, ownArmour, true, true},
        {"armour from a shop", kMove, 2, ownWeapon, armourOnSale, true, true},
        {"armour from a smith", kMove, 2, ownWeapon, armourMade, true, true},
        {"an item", kItem, 1, ownWeapon, ownArmour, true, true},
        {"his own special skill", kSkill, hisSkill, ownWeapon, ownArmour, true, true},
        {"a combination art his equipment and moves allow", kSkill, art, crafted, armourMade, true, true},
        {"an armour-piercing weapon of another class", kMove, 2, piercingElsewhere, ownArmour, false, false},
        {"a poisoned weapon of another class", kMove, 2, poisonedElsewhere, ownArmour, false, false},
        {"a weapon no shop sells and no smith makes", kMove, 2, neverMade, ownArmour, false, false},
        {"armour no shop sells and no smith makes", kMove, 2, ownWeapon, armourNeverMade, false, false},
        {"a move that asks more learning than he has", kMove, beyondLearning, ownWeapon, ownArmour, false, true},
        {"a special skill that is not his", kSkill, notHisSkill, ownWeapon, ownArmour, false, true},
        {"a combination art beyond his weapon's level", kSkill, art, ownWeapon, armourMade, false, true},
        {"a beast's attack", kBeastAttack, 1, ownWeapon, ownArmour, false, true},
    };
    const ActionTables tables{W().moveTable, W().skillTable, W().itemTable, W().beastAttackTable};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const GameEntity& action = *FindAction(tables, c.kind, c.action);
        const int power = std::max(1, ComputeActionPower(enemy, &W().weaponTable[c.weapon], action, {}));
        W().ownFighter.SetHp(900);
        OwnPlays();
        const int turns = Turns();
        PeerPlays(BattleMove{.senderIndex = kPeer, .peerIndex = 7, .actionKind = c.kind, .actionId = c.action,
                             .weapon = c.weapon, .armour = c.armour, .power = power});
        ASSERT_EQ(Turns(), turns + 1);
        const GameEntity& seen = W().enemyAction;
        EXPECT_EQ(seen.GetKindCode(), c.actionKept ? c.kind : kMove);
        EXPECT_EQ(seen.GetId(), c.actionKept ? c.action : 1);
        EXPECT_EQ(W().enemyWeapon.GetId(), c.equipmentKept ? c.weapon : ownWeapon);
        EXPECT_EQ(W().enemyArmour.GetId(), c.equipmentKept ? c.armour : ownArmour);
        EXPECT_TRUE(W().localPlayer.battleLog[turns + 1].ends_with(Dec(c.actionKept ? power : 0) + "。"))
            << W().localPlayer.battleLog[turns + 1];
        StageToTheEnd();
        ASSERT_EQ(W().listMode, ListMode::BattleActions);
    }
}

// A lord's prestige rises on his own client alone (a claim of the community site's prestige, the
// test purse). A move, or a combination art of moves, that only his raised prestige opens counts
// as he sent it; what else it asks of him still holds.
TEST_F(DuelRelay, AMoveThatOnlyRaisedPrestigeOpensCountsAsSent) {
    StartDuel();
    constexpr int kMove = 1, kSkill = 2;
    constexpr int kLiuBiao = 168, kSunLiang = 250, kYuanShu = 331, kKongRong = 145;
    struct Case {
        const char* what;
        int lord, kind, action;
        bool kept;
    } cases[] = {
        {"刘表's 大愈合", kLiuBiao, kMove, 30, true},
        {"孙亮's 大愈合", kSunLiang, kMove, 30, true},
        {"袁术's 中愈合", kYuanShu, kMove, 29, true},
        {"刘表's 仁者无敌", kLiuBiao, kSkill, 79, true},
        {"孔融's 仁义无疆", kKongRong, kSkill, 84, true},
        {"刘表's 天地无用", kLiuBiao, kSkill, 104, true},
        {"袁术's 大愈合, beyond his learning", kYuanShu, kMove, 30, false},
    };
    const ActionTables tables{W().moveTable, W().skillTable, W().itemTable, W().beastAttackTable};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PeerSendsOut(c.lord);
        PeerMarker();
        ASSERT_EQ(W().listMode, ListMode::BattleActions);
        const GameEntity& lord = W().roster[c.lord];
        const GameEntity& action = *FindAction(tables, c.kind, c.action);
        // An art asks for a weapon and armour of its level: the first of his weapon's class and
        // the first armour that a shop sells.
        const GameEntity& own = W().weaponTable[lord.GetWeaponAt(1)];
        const int level = c.kind == kSkill ? action.GetWeaponAt(1) : 0;
        int weapon = own.GetId(), armour = lord.GetArmourAt(1);
        if (own.GetLevel() < level)
            for (const GameEntity& w : W().weaponTable)
                if (weapon == own.GetId() && CanBuyWeapon(own, w) && w.GetLevel() >= level && w.GetLevel() <= 5) weapon = w.GetId();
        if (W().armourTable[armour].GetLevel() < level)
            for (const GameEntity& a : W().armourTable)
                if (armour == lord.GetArmourAt(1) && a.GetLevel() >= level && a.GetLevel() <= 5) armour = a.GetId();
        ASSERT_GE(W().weaponTable[weapon].GetLevel(), level);
        ASSERT_GE(W().armourTable[armour].GetLevel(), level);
        // Only raised prestige opens it, if anything does.
        GameEntity raised = lord.Clone();
        raised.SetPrestige(100);
        const int form = W().weaponTable[weapon].GetSeries();
        bool asRostered = true, asRaised = true;
        for (int i = 1; i <= (c.kind == kSkill ? action.GetSkillCount() : 1); ++i) {
            const GameEntity& move = W().moveTable[c.kind == kSkill ? action.GetSkillAt(i) : c.action];
            asRostered = asRostered && MeetsActionRequirements(lord, form, move);
            asRaised = asRaised && MeetsActionRequirements(raised, form, move);
        }
        EXPECT_FALSE(asRostered);
        EXPECT_EQ(asRaised, c.kept);

        const int power = std::max(1, ComputeActionPower(lord, &W().weaponTable[weapon], action, {}));
        W().ownFighter.SetHp(900);
        OwnPlays();
        const int turns = Turns();
        PeerPlays(BattleMove{.senderIndex = kPeer, .peerIndex = 7, .actionKind = c.kind, .actionId = c.action,
                             .weapon = weapon, .armour = armour, .power = power});
        ASSERT_EQ(Turns(), turns + 1);
        EXPECT_EQ(W().enemyAction.GetKindCode(), c.kept ? c.kind : kMove);
        EXPECT_EQ(W().enemyAction.GetId(), c.kept ? c.action : 1);
        StageToTheEnd();
        ASSERT_EQ(W().listMode, ListMode::BattleActions);
    }
}

TEST_F(DuelRelay, LosingTheOwnConnectionEndsTheDuelWithoutAResult) {
    const int lines = HistoryLines();
    StartDuel();
    OwnPlays();
    ShowConnectionFailure(*game);  // a send that failed
    for (int tick = 0; tick < 60; ++tick) ASSERT_TRUE(headless->timer.Tick());
    EXPECT_TRUE(NothingSent());  // no OpponentTimeout
    EXPECT_EQ(W().localPlayer.state, 0);
    EXPECT_EQ(W().localPlayer.battles, 0);
    EXPECT_EQ(W().localPlayer.wins, 0);
    EXPECT_EQ(HistoryLines(), lines);
    EXPECT_EQ(Display().find("对方断线了"), std::string::npos);
    EXPECT_EQ(W().ownGenerals[1].GetId(), kOwnGeneral);  // the general came back

    // The same when the connection itself goes.
    W().ownGenerals.Clear();
    StartDuel();
    server.CloseConnection();
    ASSERT_TRUE(RunUntil([&] { return !headless->client->IsConnected(); }));
    RunUntil([&] { return W().listMode == ListMode::Idle; });
    for (int tick = 0; tick < 60; ++tick) ASSERT_TRUE(headless->timer.Tick());
    EXPECT_EQ(W().localPlayer.state, 0);
    EXPECT_EQ(W().localPlayer.battles, 0);
    EXPECT_EQ(HistoryLines(), lines);
    EXPECT_EQ(Display().find("对方断线了"), std::string::npos);
}

TEST_F(DuelRelay, OpponentGoneCountsOnlyInADuel) {
    struct Case {
        const char* what;
        int state;
    } cases[] = {{"idle", 0}, {"behind a truce sign", 2}, {"on a task", 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        W().localPlayer.state = c.state;
        Window().SetText(Control::DisplayBox, "地图");
        const int lines = HistoryLines();
        server.SendText("ddoff");
        PeerMarker();
        EXPECT_EQ(W().localPlayer.state, c.state);
        EXPECT_EQ(W().localPlayer.battles, 0);
        EXPECT_EQ(HistoryLines(), lines);
    }
    // In a duel it is the opponent who is gone: the campaign is won.
    StartDuel();
    server.SendText("ddoff");
    ASSERT_TRUE(RunUntil([&] { return W().localPlayer.state == 0; }));
    EXPECT_EQ(W().localPlayer.battles, 1);
    EXPECT_NE(Display().find("很抱歉，对方断线了！"), std::string::npos);
}

TEST_F(DuelRelay, TheAutomaticSendOutPassesOverAGeneralTooWeakToFight) {
    GameEntity weak = Strong(kOwnGeneral);
    weak.SetHp(1);
    W().ownGenerals.Append(weak);
    W().ownGenerals.Append(Strong(11));
    server.Send(BattleStart{0, kPeer, "老王"});
    ASSERT_TRUE(RunUntil([&] { return W().localPlayer.state == 1; }));
    PeerSendsOut(kEnemyGeneral);
    for (int tick = 0; tick < 30; ++tick) ASSERT_TRUE(headless->timer.Tick());
    EXPECT_EQ(W().ownFighter.GetId(), 11);
    EXPECT_EQ(W().localPlayer.fighterIndex, 2);
    const ReadResult<FieldGeneral> field = ReadMessage<FieldGeneral>(Sent());
    ASSERT_TRUE(field);
    EXPECT_EQ(field->general, 11);
}

TEST_F(DuelRelay, ATournamentBookKeepsItsUsesThroughBattlesAndIsOffered) {
    GameEntity champion = Strong(kOwnGeneral);
    champion.SetScore(5);
    W().ownGenerals.Append(champion);
    W().arenaGeneral = kOwnGeneral;  // the general in the ring, by his id
    server.Send(ArenaReward{5, 5500, 5500});
    ASSERT_TRUE(RunUntil([&] { return !W().ownItems.Empty(); }));
    ASSERT_EQ(W().ownItems[1].GetId(), kBookOfFiveWins);
    EXPECT_EQ(W().ownItems[1].GetTroops(), 2);
    StartDuel();
    EXPECT_EQ(W().ownItems[1].GetTroops(), 2);
    const auto offered = [&] {
        return std::any_of(W().ownActionMenu.begin(), W().ownActionMenu.end(), [](const GameEntity& e) {
            return e.GetKindCode() == kItemKindCode && e.GetId() == kBookOfFiveWins;
        });
    };
    EXPECT_TRUE(offered());
    int position = 0;
    for (int i = 1; i <= W().ownActionMenu.Count(); ++i)
        if (W().ownActionMenu[i].GetId() == kBookOfFiveWins && W().ownActionMenu[i].GetKindCode() == kItemKindCode) position = i;
    UseBattleMove(*game, position);
    EXPECT_EQ(MessageKey(Sent()), BattleMove::kKey);
    EXPECT_EQ(W().ownItems[1].GetTroops(), 1);
    // The next battle starts with the one use left, not with a fresh pair nor with none.
    server.SendText("ddoff");
    ASSERT_TRUE(RunUntil([&] { return W().localPlayer.state == 0; }));
    EXPECT_EQ(MessageKey(Sent()), StanceReport::kKey);
    StartDuel();
    EXPECT_EQ(W().ownItems[1].GetTroops(), 1);
    EXPECT_TRUE(offered());
}

TEST_F(DuelRelay, TheArenaRewardGoesToTheGeneralWhoFoughtWhereverHeStandsInTheList) {
    W().ownGenerals.Append(Strong(11));
    GameEntity champion = Strong(kOwnGeneral);
    champion.SetScore(7);  // his wins in the ring
    W().ownGenerals.Append(champion);
    W().profile.SetGold(500);
    W().profile.SetMapX(8);
    W().profile.SetMapY(6);
    EnterTournament(*game, 2);
    EXPECT_EQ(MessageKey(Sent()), TournamentEntryRequest::kKey);
    W().ownGenerals.RemoveAt(1);  // the list moved up before the answer came
    const int score = W().profile.GetScore();
    server.Send(ArenaReward{7, 5700, 5700});
    ASSERT_TRUE(RunUntil([&] { return W().profile.GetScore() == score + 5700; }));
    EXPECT_EQ(W().profile.GetGold(), 500 + 5700);
    EXPECT_TRUE(Display().starts_with(W().roster[kOwnGeneral].GetName() + "本次打擂共胜出了"));
    EXPECT_EQ(W().ownGenerals[1].GetScore(), 0);
    ASSERT_EQ(W().ownItems.Count(), 1);
    EXPECT_EQ(W().ownItems[1].GetId(), kBookOfFiveWins);
}

}  // namespace
}  // namespace lc::testing
