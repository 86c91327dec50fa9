#include <gtest/gtest.h>

#include "core/game_entity.h"
#include "core/sound_slots.h"
#include "platform/recording_sound_device.h"
#include "platform/runtime_error.h"

namespace lc {
namespace {

struct EntitySounds : ::testing::Test {
    RecordingSoundDevice device;
    SoundBank bankA = MakeSoundBank(device, 496);
    SoundBank bankB = MakeSoundBank(device, 496);
};

TEST_F(EntitySounds, EmptyTravellingSoundBecomesMove) {
    GameEntity move;
    move.SetName("普通攻击");
    move.LoadEntitySounds(device, bankA, 1, 1);
    EXPECT_EQ(move.GetMoveSoundName(), "move");
    EXPECT_EQ(move.GetMoveSoundSlot(), 1);
    EXPECT_EQ(RecordingSoundDevice::PathOf(bankA[1]), "sounds/move.wav");
    ASSERT_EQ(device.Loads().size(), 1u);
    EXPECT_EQ(device.Loads()[0].voices, kActionSoundVoices);
}

TEST_F(EntitySounds, NamesSlotsAndPathsByKind) {
    struct Case {
        const char* moveSoundName;
        const char* soundName;
        int kind, slot;
        const char* folder;
        const char* extension;
        const char* path;
        int recordedSlot;
    } cases[] = {
        {"fire2", "", 1, 37, "", "", "sounds/fire2.wav", 37},
        {"fire2", "", 0, 37, "", "", "sounds/fire2.wav", 37},  // kind 0 is kind 1
        {"", "spear1", 5, 112, "", "", "sounds/spear1.wav", 112},
        {"", "", 5, 112, "", "", "sounds/man.wav", 112},
        {"", "spear1", 5, 0, "", "", "sounds/spear1.wav", 496},   // 0 is the last slot
        {"", "spear1", 5, -4, "", "", "sounds/spear1.wav", 496},
        {"", "spear1", 5, 3, "voices", "ogg", "voices/spear1.ogg", 3},
    };
    for (const Case& c : cases) {
        GameEntity action;
        action.SetMoveSoundName(c.moveSoundName);
        action.SetSoundName(c.soundName);
        action.LoadEntitySounds(device, bankA, c.kind, c.slot, c.folder, c.extension);
        EXPECT_EQ(RecordingSoundDevice::PathOf(bankA[c.recordedSlot]), c.path) << c.path;
        if (c.kind == 5) {
            EXPECT_EQ(action.GetSoundSlot(), c.recordedSlot) << c.path;
            EXPECT_EQ(action.GetMoveSoundSlot(), 0) << c.path;
        } else {
            EXPECT_EQ(action.GetMoveSoundSlot(), c.recordedSlot) << c.path;
            EXPECT_EQ(action.GetSoundSlot(), 0) << c.path;
        }
    }
}

TEST_F(EntitySounds, SecondBankLeavesTheFieldsAsTheFirstDid) {
    GameEntity skill;
    skill.SetSoundName("spear1");
    skill.LoadEntitySounds(device, bankA, 1, 111);
    skill.LoadEntitySounds(device, bankA, 5, 112);
    const GameEntity afterA = skill;
    skill.LoadEntitySounds(device, bankB, 1, 111);
    skill.LoadEntitySounds(device, bankB, 5, 112);
    EXPECT_EQ(skill, afterA);
    EXPECT_EQ(RecordingSoundDevice::PathOf(bankB[111]), "sounds/move.wav");
    EXPECT_EQ(RecordingSoundDevice::PathOf(bankB[112]), "sounds/spear1.wav");
}

TEST_F(EntitySounds, SlotPastTheBankIsFatalAndChangesNothing) {
    GameEntity action;
    EXPECT_THROW(action.LoadEntitySounds(device, bankA, 5, 497), RuntimeError);
    SoundBank empty;
    EXPECT_THROW(action.LoadEntitySounds(device, empty, 1, 0), RuntimeError);
    EXPECT_EQ(action, GameEntity());
    EXPECT_TRUE(device.Loads().empty());
}

TEST_F(EntitySounds, OtherKindsLoadNothing) {
    GameEntity action;
    action.LoadEntitySounds(device, bankA, 3, 5);
    EXPECT_EQ(action, GameEntity());
    EXPECT_TRUE(device.Loads().empty());
}

TEST(SoundSlots, VoiceBankLayout) {
    struct Case {
        int voice;
        VoiceClip clip;
        int slot;
        const char* name;
    } cases[] = {
        {1, VoiceClip::Hey, 1, "p1_hey"},
        {36, VoiceClip::Hey, 176, "p36_hey"},
        {36, VoiceClip::Shout, 177, "p36_shout"},
        {36, VoiceClip::Roar, 178, "p36_roar"},
        {36, VoiceClip::Yell, 179, "p36_yell"},
        {36, VoiceClip::Die, 180, "p36_die"},
        {46, VoiceClip::Die, 230, "p46_die"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(VoiceSlot(c.voice, c.clip), c.slot) << c.name;
        EXPECT_EQ(VoiceClipName(c.voice, c.clip), c.name);
    }
    // Movement sound type t plays "move" + (t + 1) from slot 231 + t.
    EXPECT_EQ(MarchSlot(0), 231);
    EXPECT_EQ(MarchSoundName(1), "move1");
    EXPECT_EQ(MarchSlot(9), kVoiceBankSize);
    EXPECT_EQ(MarchSoundName(10), "move10");
}

TEST(SoundSlots, ActionBankLayout) {
    // Moves 55, special skills 110, items 53, beast attacks 30.
    EXPECT_EQ(ActionTravelSlot(0, 1), 1);
    EXPECT_EQ(ActionClashSlot(0, 55), 110);
    EXPECT_EQ(ActionTravelSlot(55, 1), 111);
    EXPECT_EQ(ActionClashSlot(55, 1), 112);
    EXPECT_EQ(ActionTravelSlot(55 + 110, 1), 331);
    EXPECT_EQ(ActionTravelSlot(55 + 110 + 53, 30), 495);
    EXPECT_EQ(ActionClashSlot(55 + 110 + 53, 30), 496);
}

}  // namespace
}  // namespace lc
