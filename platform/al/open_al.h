#pragma once
// The program's sound on the default output device: effects and music, and the device of the
// sound banks. Both share one output device. Where none can be opened (a machine without a
// sound card) they are the silent recording forms, so that the game runs on unchanged.
#include <filesystem>
#include <memory>

#include "platform/audio_output.h"
#include "platform/sound_device.h"

namespace lc {

std::unique_ptr<AudioOutput> MakeOpenAlAudioOutput();
// Relative sound paths are taken from runFolder.
std::unique_ptr<SoundDevice> MakeOpenAlSoundDevice(const std::filesystem::path& runFolder);

}  // namespace lc
