#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/game_entity.h"
#include "platform/runtime_error.h"

namespace lc {
namespace {

using List = std::vector<int>;

GameEntity WithSkills(const List& skills) {
    GameEntity record;
    for (int id : skills) record.InsertSkill(id);
    return record;
}

GameEntity WithWeapons(const List& weapons) {
    GameEntity record;
    for (int id : weapons) record.InsertWeapon(id);
    return record;
}

TEST(GameEntity, GetAtOnEmptyListsDiffersByList) {
    const GameEntity record;
    // Weapons and Armours read 0 when empty; Skills and KeyItems have nothing to give.
    for (int position : {-3, 0, 1, 7}) {
        EXPECT_EQ(record.GetWeaponAt(position), 0) << position;
        EXPECT_EQ(record.GetArmourAt(position), 0) << position;
        EXPECT_THROW(record.GetSkillAt(position), RuntimeError) << position;
        EXPECT_THROW(record.GetKeyItemAt(position), RuntimeError) << position;
    }
}

TEST(GameEntity, GetAtBelowOneReadsTheFirstAndPastTheEndIsFatal) {
    GameEntity record = WithSkills({8, 9});
    record.InsertWeapon(3);
    record.InsertWeapon(4);
    for (int position : {-2, 0, 1}) {
        EXPECT_EQ(record.GetSkillAt(position), 8) << position;
        EXPECT_EQ(record.GetWeaponAt(position), 3) << position;
    }
    EXPECT_EQ(record.GetSkillAt(2), 9);
    EXPECT_THROW(record.GetSkillAt(3), RuntimeError);
    EXPECT_THROW(record.GetWeaponAt(3), RuntimeError);
}

TEST(GameEntity, SetWeaponAt) {
    struct Case {
        List before;
        int value, position;
        List after;
        bool fatal;
    } cases[] = {
        {{}, 7, 3, {7}, false},          // an empty list takes the value whatever the position
        {{1, 2}, 7, 3, {1, 2}, true},    // past the end
        {{1, 2, 4}, 7, 3, {1, 2, 7}, false},
        {{1, 2, 4}, 7, 0, {7, 2, 4}, false},
        {{1, 2, 4}, 7, -5, {7, 2, 4}, false},
    };
    for (const Case& c : cases) {
        for (bool armour : {false, true}) {
            GameEntity record;
            for (int v : c.before) armour ? record.InsertArmour(v) : record.InsertWeapon(v);
            auto set = [&] { armour ? record.SetArmourAt(c.value, c.position) : record.SetWeaponAt(c.value, c.position); };
            if (c.fatal) EXPECT_THROW(set(), RuntimeError);
            else set();
            EXPECT_EQ(armour ? record.Armours() : record.Weapons(), c.after)
                << (armour ? "armour " : "weapon ") << c.value << "@" << c.position;
        }
    }
}

TEST(GameEntity, SetKeyItemAt) {
    GameEntity record;
    record.SetKeyItemAt(12, 0);
    EXPECT_EQ(record.KeyItems(), List{12});
    GameEntity other;
    other.SetKeyItemAt(12, 1);
    EXPECT_EQ(other.KeyItems(), List{12});
    GameEntity fault;
    EXPECT_THROW(fault.SetKeyItemAt(12, 2), RuntimeError);
}

TEST(GameEntity, InsertFollowsTheListRules) {
    struct Case {
        int position;
        List after;
    } cases[] = {
        {1, {5, 8, 9}},
        {0, {8, 9, 5}},
        {3, {8, 9, 5}},
        {2, {8, 5, 9}},
        {4, {8, 9}},
        {-1, {8, 9}},
    };
    using Insert = void (GameEntity::*)(int, int);
    using View = const List& (GameEntity::*)() const;
    const std::pair<Insert, View> lists[] = {
        {&GameEntity::InsertSkill, &GameEntity::Skills},
        {&GameEntity::InsertWeapon, &GameEntity::Weapons},
        {&GameEntity::InsertArmour, &GameEntity::Armours},
        {&GameEntity::InsertKeyItem, &GameEntity::KeyItems},
    };
    for (const auto& [insert, view] : lists) {
        for (const Case& c : cases) {
            GameEntity record;
            (record.*insert)(8, 0);
            (record.*insert)(9, 0);
            (record.*insert)(5, c.position);
            EXPECT_EQ((record.*view)(), c.after) << "position " << c.position;
        }
    }
}

TEST(GameEntity, RemoveSkill) {
    struct Case {
        List before;
        int position, count, removed;
        List after;
    } cases[] = {
        {{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}, 10, 1, 1, {1, 2, 3, 4, 5, 6, 7, 8, 9}},
        {{1, 2, 3, 4}, 3, 5, 2, {1, 2}},
        {{1, 2, 3, 4}, 5, 1, 0, {1, 2, 3, 4}},
        {{1, 2, 3, 4}, 0, 0, 1, {2, 3, 4}},
        {{1, 2, 3, 4}, -1, 1, 0, {1, 2, 3, 4}},
        {{1, 2, 3, 4}, 2, -1, 0, {1, 2, 3, 4}},
        {{}, 1, 1, 0, {}},
    };
    for (const Case& c : cases) {
        GameEntity record = WithSkills(c.before);
        EXPECT_EQ(record.RemoveSkill(c.position, c.count), c.removed) << c.position << "," << c.count;
        EXPECT_EQ(record.Skills(), c.after) << c.position << "," << c.count;
    }
}

TEST(GameEntity, ResizeKeyItems) {
    struct Case {
        int size;
        bool keep;
        List after;
    } cases[] = {
        {1, false, {0}},
        {3, true, {4, 6, 0}},
        {1, true, {4}},
        {0, true, {}},
        {-2, false, {}},
        {3, false, {0, 0, 0}},
    };
    for (const Case& c : cases) {
        GameEntity record;
        record.InsertKeyItem(4);
        record.InsertKeyItem(6);
        record.ResizeKeyItems(c.size, c.keep);
        EXPECT_EQ(record.KeyItems(), c.after) << c.size << "," << c.keep;
    }
}

TEST(GameEntity, CloneSharesNothingWithItsSource) {
    GameEntity source = WithSkills({1, 2});
    source.SetName("关羽");
    source.InsertWeapon(3);
    source.SetKeyItemAt(52);
    GameEntity clone = source.Clone();
    EXPECT_EQ(clone, source);
    clone.SetName("张飞");
    clone.InsertSkill(3);
    clone.SetWeaponAt(9);
    clone.SetKeyItemAt(53);
    EXPECT_EQ(source.GetName(), "关羽");
    EXPECT_EQ(source.Skills(), (List{1, 2}));
    EXPECT_EQ(source.GetWeaponAt(1), 3);
    EXPECT_EQ(source.GetKeyItemAt(1), 52);
    // And the other way: the source changes, the clone stays.
    source.RemoveSkill(1, 2);
    EXPECT_EQ(clone.Skills(), (List{1, 2, 3}));
}

TEST(GameEntity, GetterTextIsACopy) {
    GameEntity record;
    record.SetDescription("字云长");
    std::string text = record.GetDescription();
    text += "!";
    text.clear();
    EXPECT_EQ(record.GetDescription(), "字云长");
}

TEST(GameEntity, DestroyLeavesAFreshRecord) {
    GameEntity record = WithWeapons({1});
    record.SetName("x");
    record.SetHp(80);
    record.ResizeKeyItems(2);
    record.Destroy();
    EXPECT_EQ(record, GameEntity());
}

TEST(GameEntity, AssignmentFromBlankResetsABattleObject) {
    const GameEntity blankEntity;
    GameEntity ownFighter = WithSkills({4});
    ownFighter.SetName("赵云");
    ownFighter = blankEntity.Clone();
    EXPECT_EQ(ownFighter.GetName(), "");
    EXPECT_EQ(ownFighter.GetSkillCount(), 0);
}

}  // namespace
}  // namespace lc
