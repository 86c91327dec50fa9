#include <gtest/gtest.h>

#include "loopback.h"
#include "platform/al/open_al.h"
#include "support/temp_folder.h"

namespace lc {
namespace {

// With a sound card these are the real forms, without one (as on a build machine) the silent
// ones: either way the game's calls work and nothing fails.
TEST(OpenAlFactories, GiveWorkingSoundWithOrWithoutAnOutputDevice) {
    testing::TempFolder folder;
    std::filesystem::create_directories(folder / "sounds");
    testing::WriteTone(folder / "sounds" / "ok.wav", 0.05);

    std::unique_ptr<AudioOutput> audio = MakeOpenAlAudioOutput();
    std::unique_ptr<SoundDevice> device = MakeOpenAlSoundDevice(folder.Path());
    ASSERT_TRUE(audio);
    ASSERT_TRUE(device);

    audio->PlayEffect(folder / "sounds" / "ok.wav", false);
    audio->PlayEffect(folder / "sounds" / "missing.wav", false);
    audio->OpenMusic(folder / "music" / "missing.mp3");
    audio->PlayMusic();
    audio->SetVolume(0, 50);
    audio->PauseMusic();
    audio->StopMusic();
    audio->CloseMusic();
    EXPECT_EQ(audio->GetMusicState(), AudioOutput::kNothingOpen);

    device->Bind();
    auto buffer = device->CreateBuffer();
    EXPECT_TRUE(device->LoadWave(*buffer, "sounds/ok.wav", 10) || !buffer->Loaded());
    buffer->Play(-10000);
    buffer->SetPan(2000);
    EXPECT_EQ(buffer->GetPan(), 2000);
    buffer->Stop();
}

}  // namespace
}  // namespace lc
