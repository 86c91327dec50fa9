#include "core/game_entity.h"

#include "core/sound_slots.h"

namespace lc {

void GameEntity::LoadEntitySounds(SoundDevice& device, SoundBank& bank, int kind, int slot,
                                  const std::string& folder, const std::string& extension) {
    if (kind == 0) kind = 1;
    if (kind != 1 && kind != 5) return;
    if (slot <= 0) slot = bank.Count();
    // Check the slot before the record changes, so that a fault leaves the record as it was.
    std::unique_ptr<SoundBuffer>& buffer = bank[slot];

    std::string name;
    if (kind == 1) {
        name = moveSoundName_.empty() ? "move" : moveSoundName_;
        moveSoundSlot_ = slot;
        moveSoundName_ = name;
    } else {
        name = soundName_.empty() ? "man" : soundName_;
        soundSlot_ = slot;
        soundName_ = name;
    }
    const std::string path = (folder.empty() ? std::string("sounds") : folder) + "/" + name + "." +
                             (extension.empty() ? std::string("wav") : extension);
    if (!buffer) buffer = device.CreateBuffer();
    device.LoadWave(*buffer, path, kActionSoundVoices);
}

}  // namespace lc
