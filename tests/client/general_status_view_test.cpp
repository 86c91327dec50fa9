// The status of one own general in the display box.
#include "client/general_status_view.h"
#include "client_fixture.h"

namespace lc::testing {
namespace {

class GeneralStatus : public ClientFixture {
protected:
    void SetUp() override {
        StartClient();
        g.SetName("曹操");
        g.SetDescription("字孟德。");
        g.SetFaction(1);
        g.SetLevel(9);
        g.SetHp(95);
        g.SetMaxHp(100);
        g.SetTroops(2000);
        g.SetCommand(30);
        g.SetForce(72);
        g.SetStrategy(91);
        g.SetLearning(88);
        g.SetSpeed(60);
        g.SetLoyalty(100);
        g.SetPrestige(95);
        g.SetMoveCount(4);
        g.SetWeaponAt(1);
        g.SetArmourAt(2);
    }
    // Replaces the own generals with g alone, shows index 1 and returns the display box text.
    std::string Status() {
        W().ownGenerals.Clear();
        W().ownGenerals.Append(g);
        ShowGeneralStatus(*game, 1);
        return Display();
    }
    // Built in SetUp; each test may change it before calling Status.
    GameEntity g;
};

TEST_F(GeneralStatus, ShowsEveryLineInOrder) {
    g.InsertSkill(1);
    g.InsertSkill(2);
    const GameEntity& w = W().weaponTable[1];
    const GameEntity& a = W().armourTable[2];
    // Troops show against command × 100, so command 30 gives 2000/3000; each skill name is
    // followed by "，", the weapon line adds the class and form names of its category and series,
    // and the armour line only the form name.
    const std::string expected =
        "曹操：\r\n字孟德。\r\n所属：北魏，官阶：9级，\r\n体力：95/100，兵力：2000/3000，\r\n武力：72，谋略：91，学识：88，\r\n"
        "速度：60，忠诚：100，威望:95，\r\n招式：4，特技：" +
        W().skillTable[1].GetName() + "，" + W().skillTable[2].GetName() + "，\r\n武器：" + w.GetName() + "，" +
        W().weaponClassNames[w.GetCategory()] + W().formNames[w.GetSeries()] + "，武力+" + std::to_string(w.GetForce()) +
        "，计策+" + std::to_string(w.GetStrategy()) + "，" + w.GetDescription() + "\r\n防具：" + a.GetName() + "，" +
        W().formNames[a.GetSeries()] + "，防武将" + std::to_string(a.GetGeneralDefence()) + "，防士兵" +
        std::to_string(a.GetTroopDefence()) + "。";
    EXPECT_EQ(Status(), expected);
    EXPECT_EQ(Window().Focus(), Control::DisplayBox);
    EXPECT_EQ(Sounds(), std::vector<std::string>{"check"});
}

TEST_F(GeneralStatus, WithoutSkillsLineSevenEndsWithNone) {
    // With no skills the list reads 无 followed by 。 in place of names.
    EXPECT_NE(Status().find("招式：4，特技：无。\r\n武器："), std::string::npos);
}

TEST_F(GeneralStatus, CodesOutsideTheirTablesShowEmptyNames) {
    // Codes past their tables, here faction 99, weapon 999, armour -3 and skill 5000, give empty
    // names and zero bonuses instead of failing.
    g.SetFaction(99);
    g.SetWeaponAt(999);
    g.SetArmourAt(-3);
    g.InsertSkill(5000);
    const std::string text = Status();
    EXPECT_NE(text.find("所属：，官阶：9级，"), std::string::npos);
    EXPECT_NE(text.find("特技：，\r\n武器：，，武力+0，计策+0，\r\n防具：，，防武将0，防士兵0。"), std::string::npos);
}

TEST_F(GeneralStatus, AnIndexThatNamesNoGeneralShowsNothing) {
    // After one general is appended, indexes 0, 2 and -1 show nothing: the box keeps its text and
    // no sound plays.
    W().ownGenerals.Append(g);
    Window().SetText(Control::DisplayBox, "原文");
    for (int index : {0, 2, -1}) ShowGeneralStatus(*game, index);
    EXPECT_EQ(Display(), "原文");
    EXPECT_TRUE(Sounds().empty());
}

}  // namespace
}  // namespace lc::testing
