#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "roster/general_derivation.h"
#include "roster/general_table.h"

namespace lc {
namespace {

const Array1<GameEntity>& Roster() {
    static const Array1<GameEntity> roster = [] {
        Array1<GameEntity> r;
        SetUpRoster(r);
        return r;
    }();
    return roster;
}

TEST(GeneralDerivation, CaoCaoStartsWithFullValuesAndHisVoiceSlots) {
    const GameEntity& g = Roster()[14];
    EXPECT_EQ(g.GetId(), 14);
    EXPECT_EQ(g.GetHp(), 85);
    EXPECT_EQ(g.GetTroops(), 10000);
    EXPECT_EQ(g.GetSoundSlot(), 11);
    EXPECT_EQ(g.GetShoutSlot(), 12);
    EXPECT_EQ(g.GetRoarSlot(), 13);
    EXPECT_EQ(g.GetYellSlot(), 14);
    EXPECT_EQ(g.GetDieSlot(), 15);
    EXPECT_EQ(g.GetSoundName(), "p3_hey");
    EXPECT_EQ(g.GetMoveSoundSlot(), 231);
    EXPECT_EQ(g.Armours(), std::vector<int>{2});  // none of his own; 85 <= 91
}

TEST(GeneralDerivation, EveryRowGetsItsIdAndOneArmour) {
    int leather = 0, robe = 0;
    for (int id = 1; id <= kRosterSize; ++id) {
        const GameEntity& g = Roster()[id];
        EXPECT_EQ(g.GetId(), id);
        EXPECT_EQ(g.GetHp(), g.GetMaxHp());
        EXPECT_EQ(g.GetTroops(), g.GetCommand() * 100);
        ASSERT_EQ(g.GetArmourCount(), 1) << id;
        EXPECT_EQ(g.GetWeaponAt(0), g.GetWeaponAt(1));
        if (GeneralRowAt(id).armour == 0) {
            EXPECT_EQ(g.GetArmourAt(0), g.GetMaxHp() > g.GetLearning() ? 1 : 2) << id;
            (g.GetArmourAt(0) == 1 ? leather : robe)++;
        }
    }
    EXPECT_EQ(leather + robe, 406);
    EXPECT_EQ(Roster()[1].Armours(), std::vector<int>{1});  // 阿会喃 85 > 25
    EXPECT_EQ(Roster()[4].Armours(), std::vector<int>{2});  // 步骘 61 < 81
    EXPECT_EQ(Roster()[2].Armours(), std::vector<int>{8});  // 鲍信 keeps his own
}

TEST(GeneralDerivation, SoundSlotsFollowVoiceAndMovementType) {
    EXPECT_EQ(Roster()[7].GetMoveSoundSlot(), 235);    // 蔡文姬, type 4
    EXPECT_EQ(Roster()[101].GetMoveSoundSlot(), 232);  // 关羽, type 1
    EXPECT_EQ(Roster()[252].GetMoveSoundSlot(), 231);  // 孙尚香, none
    EXPECT_EQ(Roster()[442].GetSoundSlot(), 176);      // 吕雉, voice 36
    EXPECT_EQ(Roster()[442].GetDieSlot(), 180);
    EXPECT_EQ(Roster()[442].GetSoundName(), "p36_hey");
    int lowest = 1000, highest = 0;
    for (int id = kFirstSpiritId; id <= kRosterSize; ++id) {
        lowest = std::min(lowest, Roster()[id].GetSoundSlot());
        highest = std::max(highest, Roster()[id].GetSoundSlot());
    }
    EXPECT_EQ(lowest, 131);
    EXPECT_EQ(highest, 176);
}

TEST(GeneralDerivation, DefaultArmourRules) {
    struct Case { int maxHp, learning, force, strategy; DefaultArmourRule rule; int armour; };
    const Case cases[] = {
        {90, 90, 0, 0, DefaultArmourRule::kHpOverLearning, 2},       // a tie gives the robe
        {91, 90, 0, 0, DefaultArmourRule::kHpOverLearning, 1},
        {56, 60, 77, 66, DefaultArmourRule::kForceOverStrategy, 1},  // 流寇
        {70, 40, 66, 66, DefaultArmourRule::kForceOverStrategy, 2},
    };
    for (const auto& c : cases) {
        GameEntity kind;
        kind.SetMaxHp(c.maxHp);
        kind.SetLearning(c.learning);
        kind.SetForce(c.force);
        kind.SetStrategy(c.strategy);
        kind.SetKindCode(46);
        kind.SetMoveSoundType(9);
        DeriveGeneralValues(kind, 25, c.rule);
        EXPECT_EQ(kind.Armours(), std::vector<int>{c.armour});
        EXPECT_EQ(kind.GetId(), 25);
        EXPECT_EQ(kind.GetSoundSlot(), 226);
        EXPECT_EQ(kind.GetDieSlot(), 230);
        EXPECT_EQ(kind.GetMoveSoundSlot(), 240);
        DeriveGeneralValues(kind, 25, c.rule);  // a second pass adds no armour
        EXPECT_EQ(kind.GetArmourCount(), 1);
    }
    EXPECT_EQ(VoiceClipName(12, VoiceClip::Hey), "p12_hey");
    EXPECT_EQ(MarchSlot(0), 231);
}

}  // namespace
}  // namespace lc
