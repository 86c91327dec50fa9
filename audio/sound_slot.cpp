#include "audio/sound_slot.h"

namespace lc {
namespace {

// A sound is never worth the program: a slot outside the bank is left alone.
SoundBuffer* SlotBuffer(const SoundBank& bank, int slot) {
    return slot >= 1 && slot <= bank.Count() ? bank[slot].get() : nullptr;
}

}  // namespace

void PlaySoundSlot(SoundBank& bank, int slot, int pan, int volume, int frequency) {
    if (SoundBuffer* buffer = SlotBuffer(bank, slot)) buffer->Play(pan, volume, frequency);
}

void SetSoundSlotPan(SoundBank& bank, int slot, int pan) {
    if (SoundBuffer* buffer = SlotBuffer(bank, slot)) buffer->SetPan(pan);
}

int GetSoundSlotPan(const SoundBank& bank, int slot) {
    const SoundBuffer* buffer = SlotBuffer(bank, slot);
    return buffer ? buffer->GetPan() : 0;
}

}  // namespace lc
