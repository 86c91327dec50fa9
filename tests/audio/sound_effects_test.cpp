/*
 * Tests sound-effect paths and the numbered music commands on a RecordingAudioOutput, which
 * records requests instead of playing them. SoundEffectPath joins the run folder, a folder and the
 * name. An empty folder selects "sounds", a single space selects the run folder itself, and an
 * empty extension means "wav". Music is opened from music/<name>.mp3.
 */
#include <gtest/gtest.h>

#include "audio/sound_effects.h"

namespace lc {
namespace {

const std::filesystem::path kRun = "/game";

TEST(SoundEffects, PathFollowsFolderAndExtensionRules) {
    struct Case {
        const char* name;
        const char* folder;
        const char* extension;
        const char* expected;
    } cases[] = {
        {"ban", "", "", "/game/sounds/ban.wav"},
        {"ban", " ", "", "/game/ban.wav"},
        {"hit", "extra", "ogg", "/game/extra/hit.ogg"},
        {"", "", "", "/game/sounds/.wav"},
    };
    for (const auto& c : cases) EXPECT_EQ(SoundEffectPath(kRun, c.name, c.folder, c.extension), c.expected) << c.name;
    RecordingAudioOutput audio;
    PlaySoundEffect(audio, kRun, "ok");
    PlaySoundEffect(audio, kRun, "ok");
    // Playing the same effect twice records two separate requests.
    EXPECT_EQ(audio.effects.size(), 2u);  // overlapping plays are separate requests
}

// PlayMusic opens the piece at volume 25. With true as the last argument the piece is opened but
// left stopped. Command 1 then toggles between playing and paused.
TEST(Music, PlayMusicOpensAtAQuarterVolumeAndHonoursTheStopMark) {
    RecordingAudioOutput audio;
    PlayMusic(audio, kRun, "title", false);
    EXPECT_EQ(audio.openPiece, "/game/music/title.mp3");
    EXPECT_EQ(audio.state, AudioOutput::kPlaying);
    EXPECT_EQ(audio.GetVolume(0), 25);

    PlayMusic(audio, kRun, "battle", true);
    EXPECT_EQ(audio.openPiece, "/game/music/battle.mp3");
    EXPECT_EQ(audio.state, AudioOutput::kStopped);  // open and silent
    ControlMusic(audio, kRun, "", 1);
    EXPECT_EQ(audio.state, AudioOutput::kPlaying);
    ControlMusic(audio, kRun, "", 1);
    EXPECT_EQ(audio.state, AudioOutput::kPaused);
}

// Commands 3 and 4 step the volume up and down and stop at 100 and 0. After command 5, command 1
// finds nothing open. A name listed in missingFiles leaves nothing open.
TEST(Music, VolumeStepsStopAtTheEnds) {
    RecordingAudioOutput audio;
    PlayMusic(audio, kRun, "title", false);
    for (int i = 0; i < 20; ++i) ControlMusic(audio, kRun, "", 3);
    EXPECT_EQ(audio.GetVolume(0), 100);
    for (int i = 0; i < 30; ++i) ControlMusic(audio, kRun, "", 4);
    EXPECT_EQ(audio.GetVolume(1), 0);
    ControlMusic(audio, kRun, "", 5);
    ControlMusic(audio, kRun, "", 1);  // nothing open: nothing happens
    EXPECT_EQ(audio.state, AudioOutput::kNothingOpen);
    audio.missingFiles = {"gone.mp3"};
    PlayMusic(audio, kRun, "gone", false);
    EXPECT_EQ(audio.state, AudioOutput::kNothingOpen);
}

}  // namespace
}  // namespace lc
