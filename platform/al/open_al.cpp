/*
 * Builds the audio output and the bank device on the shared playback engine, falling back to the
 * recording forms when no device opens.
 */
#include "platform/al/open_al.h"

#include "platform/al/al_audio_output.h"
#include "platform/al/al_sound_device.h"
#include "platform/recording_sound_device.h"

namespace lc {

std::unique_ptr<AudioOutput> MakeOpenAlAudioOutput() {
    // Both makers share one engine while either holds it.
    if (auto engine = AlEngine::OpenPlayback()) return std::make_unique<OpenAlAudioOutput>(std::move(engine));
    return std::make_unique<RecordingAudioOutput>();
}

std::unique_ptr<SoundDevice> MakeOpenAlSoundDevice(const std::filesystem::path& runFolder) {
    if (auto engine = AlEngine::OpenPlayback()) return std::make_unique<OpenAlSoundDevice>(std::move(engine), runFolder);
    return std::make_unique<RecordingSoundDevice>();
}

}  // namespace lc
