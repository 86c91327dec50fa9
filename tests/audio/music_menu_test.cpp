#include <gtest/gtest.h>

#include "audio/music_menu.h"
#include "audio/sound_effects.h"
#include "core/game.h"
#include "platform/headless_platform.h"

namespace lc {
namespace {

class MusicMenu : public testing::Test {
protected:
    bool Marked() const { return headless.window.MenuChecked("停止(&P)"); }
    void Mark(bool on) { headless.window.SetMenuChecked("停止(&P)", on); }
    int State() const { return headless.audio.state; }

    HeadlessPlatform headless{"/game"};
    Game game{headless.platform};
};

TEST_F(MusicMenu, StopFlipsTheMarkAndPausesOrResumesWhateverTheMarkSays) {
    PlayMusic(game, "title");
    ASSERT_EQ(State(), AudioOutput::kPlaying);
    struct Step {
        const char* what;
        bool markedBefore;
        bool markedAfter;
        int stateAfter;
    } steps[] = {
        {"pause", false, true, AudioOutput::kPaused},
        {"resume", true, false, AudioOutput::kPlaying},
        // The mark and the player disagree: the item still flips each on its own.
        {"pause while marked", true, false, AudioOutput::kPaused},
        {"resume while clear", false, true, AudioOutput::kPlaying},
    };
    for (const Step& s : steps) {
        Mark(s.markedBefore);
        OnMenuMusicStop(game);
        EXPECT_EQ(Marked(), s.markedAfter) << s.what;
        EXPECT_EQ(State(), s.stateAfter) << s.what;
    }
}

TEST_F(MusicMenu, StopWithTheMarkSetPlaysThePieceThatWasOpenedSilently) {
    Mark(true);
    PlayMusic(game, "battle");
    EXPECT_EQ(State(), AudioOutput::kStopped);
    OnMenuMusicStop(game);
    EXPECT_FALSE(Marked());
    EXPECT_EQ(State(), AudioOutput::kPlaying);
    EXPECT_EQ(headless.audio.openPiece, "/game/music/battle.mp3");
}

TEST_F(MusicMenu, StopOnAnEmptyPlayerOnlyFlipsTheMark) {
    OnMenuMusicStop(game);
    EXPECT_TRUE(Marked());
    EXPECT_EQ(State(), AudioOutput::kNothingOpen);
}

TEST_F(MusicMenu, VolumeStepsByFiveWithinTheRangeAndNotWhileMarked) {
    PlayMusic(game, "title");  // opens at 25 on both sides
    struct Case {
        const char* what;
        bool marked;
        int start;
        void (*handler)(Game&);
        int expected;
    } cases[] = {
        {"up", false, 25, OnMenuVolumeUp, 30},       {"down", false, 25, OnMenuVolumeDown, 20},
        {"up at the top", false, 100, OnMenuVolumeUp, 100}, {"down at the bottom", false, 0, OnMenuVolumeDown, 0},
        {"up near the top", false, 97, OnMenuVolumeUp, 97}, {"up while marked", true, 25, OnMenuVolumeUp, 25},
        {"down while marked", true, 25, OnMenuVolumeDown, 25},
    };
    for (const Case& c : cases) {
        Mark(c.marked);
        headless.audio.SetVolume(0, c.start);
        headless.audio.SetVolume(1, c.start);
        c.handler(game);
        EXPECT_EQ(headless.audio.GetVolume(0), c.expected) << c.what;
        EXPECT_EQ(headless.audio.GetVolume(1), c.expected) << c.what;
        EXPECT_EQ(Marked(), c.marked) << c.what;
    }
}

}  // namespace
}  // namespace lc
