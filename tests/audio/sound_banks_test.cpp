/*
 * Tests that game-data set-up fills the world's sound banks and loads them in a fixed order. There
 * are two voice banks of 240 slots, two action banks of 496 slots laid out from four action
 * tables, and two hit banks of 100 slots. The fixture builds one shared World lazily, so all its
 * tests read the same banks and the same recorded load list. The reload test builds its own World
 * so that it can call LoadSoundBanks a second time. The last test drives the slot helpers directly
 * on a three-slot bank.
 */
#include <gtest/gtest.h>

#include "audio/sound_banks.h"
#include "audio/sound_slot.h"
#include "core/world.h"
#include "app/set_up_game_data.h"
#include "platform/recording_sound_device.h"

namespace lc {
namespace {

// Set-up loads the banks through the world's silent recording device, which keeps the path of
// every slot and the order of the loads.
class SoundBanks : public testing::Test {
protected:
    // The static bool's initialiser runs SetUpGameData once, on the first call, because
    // function-local statics are initialised only once; every later call returns the already
    // loaded world.
    static World& W() {
        static World world;
        static const bool setUp = (SetUpGameData(world), true);
        (void)setUp;
        return world;
    }
    // The static_cast relies on set-up having installed a RecordingSoundDevice as the world's
    // sound device.
    static RecordingSoundDevice& Device() { return static_cast<RecordingSoundDevice&>(*W().soundDevice); }
    static std::string PathOf(const SoundBank& bank, int slot) { return RecordingSoundDevice::PathOf(bank[slot]); }
};

// Slots are 1-based. Forty-six voices of five clips fill slots 1..230, and the ten marching sounds
// fill 231..240. Example: voice 13's first clip sits at (13 - 1) * 5 + 1 = 61.
TEST_F(SoundBanks, VoiceBanksHoldTheFiveClipsOfEachVoiceThenTheMarchingSounds) {
    struct Case {
        int slot;
        const char* path;
    } cases[] = {
        {1, "sounds/p1_hey.wav"},    {2, "sounds/p1_shout.wav"},  {3, "sounds/p1_roar.wav"},
        {4, "sounds/p1_yell.wav"},   {5, "sounds/p1_die.wav"},    {61, "sounds/p13_hey.wav"},
        {230, "sounds/p46_die.wav"}, {231, "sounds/move1.wav"},   {240, "sounds/move10.wav"},
    };
    for (const SoundBank* bank : {&W().voiceBankA, &W().voiceBankB}) {
        ASSERT_EQ(bank->Count(), 240);
        for (const Case& c : cases) EXPECT_EQ(PathOf(*bank, c.slot), c.path) << c.slot;
        // No slot of either voice bank is left without a path.
        for (int slot = 1; slot <= 240; ++slot) EXPECT_FALSE(PathOf(*bank, slot).empty()) << slot;
    }
}

// Action n of a table takes two slots after the table's base: its move sound at base + 2n - 1 and
// its own sound at base + 2n. Example: skill 1 gets 111 and 112.
TEST_F(SoundBanks, ActionBanksFollowTheTablesTwoSlotsAnAction) {
    ASSERT_EQ(W().actionBankA.Count(), 496);
    ASSERT_EQ(W().actionBankB.Count(), 496);
    struct Case {
        const char* table;
        // This is a reference into the world's table, so the slots are read from the tables set-up
        // used.
        EntityArray& entries;
        int base;
    } tables[] = {
        {"moves", W().moveTable, 0},
        {"skills", W().skillTable, 110},
        {"items", W().itemTable, 330},
        {"beast attacks", W().beastAttackTable, 436},
    };
    for (const Case& t : tables) {
        for (int n = 1; n <= t.entries.Count(); ++n) {
            const GameEntity& action = t.entries[n];
            ASSERT_EQ(action.GetMoveSoundSlot(), t.base + 2 * n - 1) << t.table << " " << n;
            ASSERT_EQ(action.GetSoundSlot(), t.base + 2 * n) << t.table << " " << n;
            for (const SoundBank* bank : {&W().actionBankA, &W().actionBankB}) {
                EXPECT_EQ(PathOf(*bank, t.base + 2 * n - 1), "sounds/" + action.GetMoveSoundName() + ".wav");
                EXPECT_EQ(PathOf(*bank, t.base + 2 * n), "sounds/" + action.GetSoundName() + ".wav");
            }
        }
    }
    // The 30th beast attack ends at 436 + 2 * 30 = 496, the last slot of each action bank.
    EXPECT_EQ(W().beastAttackTable[30].GetSoundSlot(), 496);
    // Empty names take the defaults that were loaded.
    EXPECT_EQ(W().moveTable[1].GetMoveSoundName(), "move");
    // Move 1's move sound is slot 2 * 1 - 1 = 1, and skill 1's own sound is slot 110 + 2 = 112.
    EXPECT_EQ(PathOf(W().actionBankA, 1), "sounds/move.wav");
    EXPECT_EQ(W().skillTable[1].GetSoundName(), "spear1");
    EXPECT_EQ(PathOf(W().actionBankB, 112), "sounds/spear1.wav");
}

// Pull and numbered hit sounds vary the first number fastest, so pullB_A sits at (A - 1) * 10 + B;
// pull1_2 lands at 11. Numbered hits start at 31, plain hits at 61, cool at 81, blood at 88 and
// arrow hits at 91. The two banks spell only the arrow file names differently.
TEST_F(SoundBanks, HitBanksDifferOnlyInTheArrowHits) {
    ASSERT_EQ(W().hitBankA.Count(), 100);
    ASSERT_EQ(W().hitBankB.Count(), 100);
    struct Case {
        int slot;
        const char* pathA;
        const char* pathB;
    } cases[] = {
        {1, "sounds/pull1_1.wav", "sounds/pull1_1.wav"},     {11, "sounds/pull1_2.wav", "sounds/pull1_2.wav"},
        {30, "sounds/pull10_3.wav", "sounds/pull10_3.wav"},  {31, "sounds/hit1_1.wav", "sounds/hit1_1.wav"},
        {60, "sounds/hit10_3.wav", "sounds/hit10_3.wav"},    {61, "sounds/hit_1.wav", "sounds/hit_1.wav"},
        {76, "sounds/hit_16.wav", "sounds/hit_16.wav"},      {81, "sounds/cool_1.wav", "sounds/cool_1.wav"},
        {86, "sounds/cool_6.wav", "sounds/cool_6.wav"},      {88, "sounds/blood_1.wav", "sounds/blood_1.wav"},
        {90, "sounds/blood_3.wav", "sounds/blood_3.wav"},    {91, "sounds/hit_arrow1.wav", "sounds/hit_arrow_1.wav"},
        {92, "sounds/hit_arrow2.wav", "sounds/hit_arrow_2.wav"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(PathOf(W().hitBankA, c.slot), c.pathA) << c.slot;
        EXPECT_EQ(PathOf(W().hitBankB, c.slot), c.pathB) << c.slot;
    }
    // These thirteen gap slots stay empty in both banks.
    for (int slot : {77, 78, 79, 80, 87, 93, 94, 95, 96, 97, 98, 99, 100}) {
        EXPECT_EQ(PathOf(W().hitBankA, slot), "") << slot;
        EXPECT_EQ(PathOf(W().hitBankB, slot), "") << slot;
    }
}

TEST_F(SoundBanks, LoadOrderAndVoices) {
    const std::vector<RecordingSoundDevice::Load> loads = Device().Loads();
    // The thirteen empty hit slots load nothing, which leaves 87 loads per hit bank. That gives 2
    // * (240 + 496 + 87) = 1646 loads in all.
    ASSERT_EQ(loads.size(), 2u * (240 + 496 + 87));
    // Voice bank A loads at 0..239 and bank B at 240..479. Each action then loads four times with
    // ten voices, so 248 actions end at 1471. Hits load slot by slot, bank A then bank B, from
    // 1472, and skip the empty slots. Example: cool_1 in slot 81 is at 1472 + 2 * 80 - 8 = 1624,
    // because slots 77..80 load nothing.
    struct Case {
        size_t index;
        const char* path;
        int voices;
    } cases[] = {
        {0, "sounds/p1_hey.wav", 1},      {1, "sounds/p1_shout.wav", 1},   {229, "sounds/p46_die.wav", 1},
        {230, "sounds/move1.wav", 1},     {240, "sounds/p1_hey.wav", 1},   {479, "sounds/move10.wav", 1},
        // Moves first, each action effect then own sound, bank A then bank B.
        {480, "sounds/move.wav", 10},     {482, "sounds/move.wav", 10},    {1471, nullptr, 10},
        // Hits: pull b_a with b fastest, bank A then bank B.
        {1472, "sounds/pull1_1.wav", 1},  {1473, "sounds/pull1_1.wav", 1}, {1474, "sounds/pull2_1.wav", 1},
        {1492, "sounds/pull1_2.wav", 1},  {1532, "sounds/hit1_1.wav", 1},  {1592, "sounds/hit_1.wav", 1},
        {1624, "sounds/cool_1.wav", 1},   {1636, "sounds/blood_1.wav", 1}, {1642, "sounds/hit_arrow1.wav", 1},
        {1643, "sounds/hit_arrow_1.wav", 1},
    };
    for (const Case& c : cases) {
        // A null path checks only the voice count; the path of index 1471 is checked against the
        // table below.
        if (c.path) {
            EXPECT_EQ(loads[c.index].path, c.path) << c.index;
        }
        EXPECT_EQ(loads[c.index].voices, c.voices) << c.index;
    }
    // Bank B's copy of an action follows bank A's.
    EXPECT_EQ(loads[481].path, "sounds/" + W().moveTable[1].GetSoundName() + ".wav");
    EXPECT_EQ(loads[1471].path, "sounds/" + W().beastAttackTable[30].GetSoundName() + ".wav");
}

// The test uses its own World so that reloading does not disturb the shared one. A second load
// puts a new buffer object in the slot but keeps the same count and path.
TEST_F(SoundBanks, ReloadingMakesFreshHitBanks) {
    World world;
    SetUpGameData(world);
    SoundBuffer* oldHit = world.hitBankA[1].get();
    LoadSoundBanks(world);
    EXPECT_NE(world.hitBankA[1].get(), oldHit);
    EXPECT_EQ(world.hitBankA.Count(), 100);
    EXPECT_EQ(RecordingSoundDevice::PathOf(world.hitBankA[1]), "sounds/pull1_1.wav");
}

// PlaySoundSlot takes a pan and, optionally, a volume and a frequency; a play without them records
// both as 0. A slot with no loaded wave plays nothing. Slots 0, 4 and -1 lie outside the
// three-slot bank: play and set do nothing there, and get returns 0.
TEST(SoundSlot, PlaysSetsAndReadsThePanOfASlot) {
    RecordingSoundDevice device;
    SoundBank bank = MakeSoundBank(device, 3);
    device.LoadWave(*bank[2], "sounds/a.wav", 1);
    PlaySoundSlot(bank, 2, -10000);
    PlaySoundSlot(bank, 2, 400, -600, 22050);
    PlaySoundSlot(bank, 1, 0);  // nothing loaded: silent
    const auto plays = device.Plays();
    ASSERT_EQ(plays.size(), 2u);
    EXPECT_EQ(plays[0].pan, -10000);
    EXPECT_EQ(plays[0].volume, 0);
    EXPECT_EQ(plays[0].frequency, 0);
    EXPECT_EQ(plays[1].volume, -600);
    EXPECT_EQ(plays[1].frequency, 22050);
    SetSoundSlotPan(bank, 2, -4000);
    EXPECT_EQ(GetSoundSlotPan(bank, 2), -4000);
    // Outside the bank: nothing, and no fault.
    for (int slot : {0, 4, -1}) {
        PlaySoundSlot(bank, slot, 0);
        SetSoundSlotPan(bank, slot, 100);
        EXPECT_EQ(GetSoundSlotPan(bank, slot), 0);
    }
    EXPECT_EQ(device.Plays().size(), 2u);
}

}  // namespace
}  // namespace lc
