// The details of battle actions, coin-shop items and shop equipment.
#include "client/action_equipment_views.h"
#include "client_fixture.h"
#include "core/list_mode.h"

namespace lc::testing {
namespace {

class ActionViews : public ClientFixture {
protected:
    void SetUp() override { StartClient(); }
    // The text of one offered action with the given fields set.
    std::string Details(const std::function<void(GameEntity&)>& set) {
        GameEntity action;
        action.SetName("火攻");
        action.SetDescription("放火。");
        action.SetCategory(2);
        action.SetSeries(1);
        set(action);
        W().ownActionMenu.Clear();
        W().ownActionMenu.Append(action);
        W().listMode = ListMode::BattleActions;
        ShowActionDetails(*game, 1);
        return Display();
    }
};

TEST_F(ActionViews, EffectAndRequirementClauses) {
    const std::string head = "火攻：\r\n放火。\r\n类别：计策类，系别：火系，\r\n";
    struct Case {
        std::function<void(GameEntity&)> set;
        std::string lines;  // lines 4 and 5
    } cases[] = {
        {[](GameEntity&) {}, "\r\n\r\n"},
        {[](GameEntity& a) { a.SetForceChange(3); }, "加武力：2，\r\n\r\n"},
        {[](GameEntity& a) { a.SetForceChange(-3); }, "压制武力：2，\r\n\r\n"},
        {[](GameEntity& a) { a.SetForce(40); }, "伤害：40，\r\n\r\n"},
        {[](GameEntity& a) { a.SetForce(40); a.SetStrategy(30); }, "伤害：40，伤害：30，\r\n\r\n"},
        {[](GameEntity& a) { a.SetHeal(999); }, "最多恢复体力：999，\r\n\r\n"},
        {[](GameEntity& a) { a.SetMorale(-1); a.SetStun(1); a.SetArea(2); }, "压制士气：0，眩晕：0，影响范围：2，\r\n\r\n"},
        {[](GameEntity& a) { a.SetParalysis(-2); a.SetConfusion(4); }, "混乱：3，\r\n\r\n"},
        {[](GameEntity& a) { a.SetMaxHp(50); a.SetCommand(60); a.SetSpeed(7); a.SetSuccessRate(80); },
         "\r\n需要体力：50，需要武力：60，需要速度:7，成功率:80，\r\n"},
        {[](GameEntity& a) { a.SetLearning(30); a.SetPrestige(10); }, "\r\n需要学识：30，需要威望:10，\r\n"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(Details(cases[i].set), head + cases[i].lines) << i;
    EXPECT_EQ(Sounds().back(), "check");
    EXPECT_EQ(Window().Focus(), Control::DisplayBox);
}

TEST_F(ActionViews, CoinShopShowsTheTablesItemNotTheOfferedCopy) {
    GameEntity offered = W().itemTable[3];
    offered.SetName("别的");
    W().ownActionMenu.Append(offered);
    W().listMode = ListMode::CoinShop;
    ShowActionDetails(*game, 3);
    EXPECT_EQ(Display().rfind(W().itemTable[3].GetName() + "：\r\n", 0), 0u);
}

TEST_F(ActionViews, PositionsThatNameNothingShowNothing) {
    Window().SetText(Control::DisplayBox, "原文");
    W().listMode = ListMode::BattleActions;
    ShowActionDetails(*game, 1);  // empty action menu
    W().listMode = ListMode::CoinShop;
    ShowActionDetails(*game, W().itemTable.Count() + 1);
    for (int code : {1000, 1101, 2000, 2999, 3001, 12, -1012}) ShowEquipmentDetails(*game, code);
    EXPECT_EQ(Display(), "原文");
    EXPECT_TRUE(Sounds().empty());
}

TEST_F(ActionViews, EquipmentCodesNameAWeaponOrAnArmour) {
    ShowEquipmentDetails(*game, 1012);
    const GameEntity& w = W().weaponTable[12];
    EXPECT_EQ(Display(), w.GetName() + "，：\r\n" + w.GetDescription() + "\r\n" + W().weaponClassNames[w.GetCategory()] +
                             W().formNames[w.GetSeries()] + "，等级" + std::to_string(w.GetLevel()) + "，\r\n武力+" +
                             std::to_string(w.GetForce()) + "，计策威力+" + std::to_string(w.GetStrategy()) + "，");
    ShowEquipmentDetails(*game, 2003);
    const GameEntity& a = W().armourTable[3];
    EXPECT_EQ(Display(), a.GetName() + "：\r\n" + a.GetDescription() + "\r\n" + W().formNames[a.GetSeries()] + "，等级" +
                             std::to_string(a.GetLevel()) + "，\r\n防御主将攻击：" + std::to_string(a.GetGeneralDefence()) +
                             "，防御士兵攻击：" + std::to_string(a.GetTroopDefence()) + "。");
    EXPECT_EQ(Sounds(), (std::vector<std::string>{"check", "check"}));
}

}  // namespace
}  // namespace lc::testing
