#include "audio/sound_banks.h"

#include "core/sound_slots.h"
#include "core/world.h"

namespace lc {
namespace {

// One slot, one voice: the voice and hit banks do not overlap a sound with itself.
void LoadSlot(SoundDevice& device, SoundBank& bank, int slot, const std::string& name) {
    std::unique_ptr<SoundBuffer>& buffer = bank[slot];
    if (!buffer) buffer = device.CreateBuffer();
    device.LoadWave(*buffer, "sounds/" + name + ".wav", 1);
}

void LoadVoiceBank(SoundDevice& device, SoundBank& bank) {
    for (int voice = 1; voice <= kVoiceCount; ++voice)
        for (VoiceClip clip : {VoiceClip::Hey, VoiceClip::Shout, VoiceClip::Roar, VoiceClip::Yell, VoiceClip::Die})
            LoadSlot(device, bank, VoiceSlot(voice, clip), VoiceClipName(voice, clip));
    for (int n = 1; n <= kMarchSoundCount; ++n) LoadSlot(device, bank, MarchSlot(n - 1), MarchSoundName(n));
}

// The same file into both hit banks, A first.
void LoadHitPair(World& world, SoundDevice& device, int slot, const std::string& name) {
    LoadSlot(device, world.hitBankA, slot, name);
    LoadSlot(device, world.hitBankB, slot, name);
}

void LoadHitBanks(World& world, SoundDevice& device) {
    world.hitBankA = MakeSoundBank(device, kHitBankSlots);
    world.hitBankB = MakeSoundBank(device, kHitBankSlots);
    for (int grade = 1; grade <= 3; ++grade)
        for (int weaponClass = 1; weaponClass <= 10; ++weaponClass)
            LoadHitPair(world, device, PullSlot(weaponClass, grade),
                        "pull" + std::to_string(weaponClass) + "_" + std::to_string(grade));
    for (int grade = 1; grade <= 3; ++grade)
        for (int weaponClass = 1; weaponClass <= 10; ++weaponClass)
            LoadHitPair(world, device, StrikeSlot(weaponClass, grade),
                        "hit" + std::to_string(weaponClass) + "_" + std::to_string(grade));
    for (int n = 1; n <= 16; ++n) LoadHitPair(world, device, ClashSlot(n), "hit_" + std::to_string(n));
    for (int n = 1; n <= 6; ++n) LoadHitPair(world, device, ArmourSlot(n), "cool_" + std::to_string(n));
    for (int n = 1; n <= 3; ++n) LoadHitPair(world, device, BloodSlot(n), "blood_" + std::to_string(n));
    // The one difference between the twins: bank B's arrow hits have their own file names.
    for (int n = 1; n <= 2; ++n) {
        LoadSlot(device, world.hitBankA, ArrowHitSlot(n), "hit_arrow" + std::to_string(n));
        LoadSlot(device, world.hitBankB, ArrowHitSlot(n), "hit_arrow_" + std::to_string(n));
    }
}

}  // namespace

void LoadSoundBanks(World& world) {
    if (!world.soundDevice) return;
    SoundDevice& device = *world.soundDevice;
    LoadVoiceBank(device, world.voiceBankA);
    LoadVoiceBank(device, world.voiceBankB);

    // Two slots an action, the tables one after another: moves, skills, items, beast attacks.
    int before = 0;
    for (EntityArray* table : {&world.moveTable, &world.skillTable, &world.itemTable, &world.beastAttackTable}) {
        for (int n = 1; n <= table->Count(); ++n) {
            GameEntity& action = (*table)[n];
            for (SoundBank* bank : {&world.actionBankA, &world.actionBankB}) {
                action.LoadEntitySounds(device, *bank, 1, ActionTravelSlot(before, n), "", "");
                action.LoadEntitySounds(device, *bank, 5, ActionClashSlot(before, n), "", "");
            }
        }
        before += table->Count();
    }

    LoadHitBanks(world, device);
}

}  // namespace lc
