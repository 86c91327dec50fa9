/*
 * Tests the battle general card and the two ways it is shown: locally in the display box with a
 * "check" sound, or sent as a reply to the opponent's query. Set-up fills weapon 12 and armour 3
 * of the tables and equips a general with both. Expected builds the exact card text from those
 * values and the world's name tables.
 */
#include "battle/battle_status.h"
#include "battle_client_fixture.h"

namespace lc {
namespace {

using testing::BattleClient;
using testing::Messages;
using testing::Sounds;

class BattleStatus : public BattleClient {
protected:
    void SetUp() override {
        BattleClient::SetUp();
        GameEntity& weapon = W().weaponTable[12];
        weapon.SetName("铁剑");
        weapon.SetCategory(1);
        weapon.SetSeries(10);
        weapon.SetForce(6);
        weapon.SetStrategy(2);
        weapon.SetDescription("寻常铁剑。");
        GameEntity& armour = W().armourTable[3];
        armour.SetName("皮甲");
        armour.SetSeries(11);
        armour.SetGeneralDefence(5);
        armour.SetTroopDefence(8);
        general.SetName("赵云");
        general.SetDescription("常山人。");
        general.SetFaction(2);
        general.SetLevel(7);
        general.SetMaxHp(120);
        general.SetCommand(50);
        general.SetForce(96);
        general.SetStrategy(70);
        general.SetLearning(65);
        general.SetSpeed(90);
        general.SetLoyalty(100);
        general.SetPrestige(88);
        general.SetMoveCount(9);
        general.SetWeaponAt(12, 1);
        general.SetArmourAt(3, 1);
    }
    // The label is "将士：" for the own side and "敌人：" for the enemy. Skills read "无。" when there are
    // none; otherwise each skill name is followed by "，". The troop cap of 5000 is the value
    // expected for command 50.
    std::string Expected(const std::string& label, const std::string& skills) {
        return label + "赵云：\r\n常山人。\r\n所属：" + W().factionNames[2] + "，官阶：7级，\r\n体力上限：120，兵力上限：5000" +
               "，\r\n武力：96，谋略：70，学识：65，\r\n速度：90，忠诚：100，威望:88，\r\n招式：9，特技：" + skills +
               "\r\n武器：铁剑，" + W().weaponClassNames[1] + W().formNames[10] + "，武力+6，计策+2，寻常铁剑。" +
               "\r\n防具：皮甲，" + W().formNames[11] + "，防将：5，防兵：8。";
    }
    GameEntity general;
};

TEST_F(BattleStatus, CardListsTheGeneralAndHisEquipment) {
    EXPECT_EQ(BattleGeneralCard(W(), general, true), Expected("将士：", "无。"));
    general.InsertSkill(3);
    general.InsertSkill(5);
    EXPECT_EQ(BattleGeneralCard(W(), general, false),
              Expected("敌人：", W().skillTable[3].GetName() + "，" + W().skillTable[5].GetName() + "，"));
}

TEST_F(BattleStatus, ShownLocallyOrSentToTheAskingPeer) {
    FieldDuel(10, RosterGeneral(20), 1);
    W().ownFighter = general;
    W().enemyFighter = general;
    W().enemyFighter.SetName("张飞");

    ShowBattleGeneralStatus(game, "", false);
    EXPECT_TRUE(Display().starts_with("将士：赵云：")) << "the own general, for the player";
    EXPECT_EQ(TakeSounds(), Sounds({"check"}));
    // With true the card shows the enemy fighter.
    ShowBattleGeneralStatus(game, "", true);
    EXPECT_TRUE(Display().starts_with("敌人：张飞："));

    const std::string shown = Display();
    TakeSounds();
    // The query comes from player 9, the opponent. The reply carries own id 7 and then 9, with the
    // card labelled as the enemy's. Nothing is shown locally and no sound plays.
    HandlePeerGeneralStatusQuery(game, "kk     9jj");
    EXPECT_EQ(Sent(), Messages({"kk     7     9dd" + Expected("敌人：", "无。")}));
    EXPECT_EQ(Display(), shown) << "nothing is shown locally";
    EXPECT_TRUE(TakeSounds().empty());

    HandlePeerGeneralStatusQuery(game, "kk     8jj");  // not the opponent
    ShowBattleGeneralStatus(game, "abc", false);     // no index
    EXPECT_TRUE(Sent().empty());
}

}  // namespace
}  // namespace lc
