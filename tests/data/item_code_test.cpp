/*
 * Checks the five-digit item number format both ways: DecodeItemCode splits a number into an
 * ItemCode of three parts or gives nullopt, and EncodeItemCode must give the same number back. A
 * sweep over every number up to 40000 fixes how many codes are valid. The weapon and armour drop
 * sound names are then checked against the built tables.
 */
#include <gtest/gtest.h>

#include <optional>

#include "data/item_code.h"
#include "equipment_tables.h"

namespace lc {
namespace {

TEST(ItemCode, EncodesAndDecodesScraps) {
    // Each number splits as first digit, second digit and last three: 13077 gives {1, 3, 77}. Each
    // rejected row breaks one bound at a time, such as 13101 past 100, 13000 at 0, 29029 past 28
    // and 30111 past 110.
    struct Case {
        int number;
        std::optional<ItemCode> code;
    } cases[] = {
        {13077, ItemCode{1, 3, 77}},  {15100, ItemCode{1, 5, 100}}, {11001, ItemCode{1, 1, 1}},
        {29028, ItemCode{2, 9, 28}},  {21001, ItemCode{2, 1, 1}},   {30062, ItemCode{3, 0, 62}},
        {30110, ItemCode{3, 0, 110}},
        {0, std::nullopt},     {-13077, std::nullopt}, {10077, std::nullopt}, {16077, std::nullopt},
        {13101, std::nullopt}, {13000, std::nullopt},  {29029, std::nullopt}, {20028, std::nullopt},
        {31062, std::nullopt}, {30111, std::nullopt},  {30000, std::nullopt}, {40001, std::nullopt},
        {113077, std::nullopt}, {2147483647, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(DecodeItemCode(c.number), c.code) << c.number;
        if (c.code) { EXPECT_EQ(EncodeItemCode(*c.code), c.number); }
    }
    // Codes that decoding would never produce encode to 0 rather than to a number.
    EXPECT_EQ(EncodeItemCode({1, 6, 77}), 0);
    EXPECT_EQ(EncodeItemCode({2, 1, 29}), 0);
    EXPECT_EQ(EncodeItemCode({3, 1, 5}), 0);
}

TEST(ItemCode, EveryValidCodeRoundTrips) {
    int valid = 0;
    for (int number = -10; number <= 40000; ++number)
        if (auto code = DecodeItemCode(number)) {
            ++valid;
            EXPECT_EQ(EncodeItemCode(*code), number);
        }
    // The cases give kind 1 five middles of 1..100, kind 2 nine middles of 1..28 and kind 3 only
    // middle 0 with 1..110, so 500 + 252 + 110 = 862 numbers decode.
    EXPECT_EQ(valid, 5 * 100 + 9 * 28 + 110);
}

TEST(ItemCode, DropSounds) {
    Array1<GameEntity> weapons = test::BuiltWeapons();
    Array1<GameEntity> armour = test::BuiltArmour();
    struct Case {
        int id;
        const char* sound;
    } cases[] = {
        {1, "drop_w1_0"},  // light
        {5, "drop_w5_0"},  // short
        {3, "drop_w3_1"},  // long
        {19, "drop_w6_1"}, // heavy
        {70, "drop_w1_0"}, // long and light
        {67, "drop_w7_0"}, // short and light
        {91, "drop_w4_1"}, // short and heavy
        {77, "drop_w2_1"}, // long and heavy
    };
    for (const Case& c : cases) EXPECT_EQ(WeaponDropSound(weapons[c.id]), c.sound) << c.id;
    EXPECT_EQ(ArmourDropSound(armour[18]), "drop_a12");
    EXPECT_EQ(ArmourDropSound(armour[2]), "drop_a13");
    EXPECT_EQ(ArmourDropSound(armour[28]), "drop_a11");
}

}  // namespace
}  // namespace lc
