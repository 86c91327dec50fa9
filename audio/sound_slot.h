#pragma once
// Playing the sound banks' slots: what the staging of a duel turn does with them.
#include "platform/sound_device.h"

namespace lc {

// Plays the slot once at pan (-10000 full left to 10000 full right), at full volume and the
// file's own frequency unless given (volume in hundredths of a decibel, 0 full; frequency 0
// the file's own). A slot without sound, or outside the bank, is silent.
void PlaySoundSlot(SoundBank& bank, int slot, int pan, int volume = 0, int frequency = 0);
// Moves every voice of the slot to pan, also one that is playing.
void SetSoundSlotPan(SoundBank& bank, int slot, int pan);
// The pan the slot was last given; 0 for a slot outside the bank.
int GetSoundSlotPan(const SoundBank& bank, int slot);

}  // namespace lc
