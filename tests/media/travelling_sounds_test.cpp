#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "app/set_up_game_data.h"
#include "battle/turn_sound_staging.h"
#include "core/vocabulary.h"
#include "core/world.h"
#include "sound_measures.h"
#include "sound_names.h"

namespace lc {
namespace {

using testing::SoundKind;
using testing::kProgramDir;
using testing::kSourceDir;

// A cue that the game plays alone (a sound effect, a voice's clip or taunt) is short: the map's
// step, a cell's search and a taunt are over before the next line is read to the player.
constexpr double kLongestCue = 2.0;
constexpr double kStepSeconds = 0.08;

// A sound that carries an action across the field is heard to the end of its longest trip, at
// least 2 s: in the half second before the trip ends it is still within 20 dB of its own
// loudness, so the player hears it arrive on the far side. A short cue that carries an action is
// said again on its way instead (the staging repeats it): it stays a short cue, and lasts
// about as long as one repeat, so that the repeats follow each other with no gap.
TEST(TravellingSounds, EachLastsItsWholeTripOrIsSaidAgainOnTheWay) {
    World world;
    FillVocabulary(world);
    SetUpGameData(world);
    const std::map<std::string, double> trips = testing::TravellingSounds(world);
    ASSERT_GT(trips.size(), 70u);
    EXPECT_TRUE(trips.contains("fire1"));
    EXPECT_TRUE(trips.contains("move1"));
    EXPECT_TRUE(trips.contains("move"));       // a stratagem that names no travelling sound
    EXPECT_TRUE(trips.contains("p3_giggle"));  // a skill carried by a general's laugh
    EXPECT_FALSE(trips.contains("riddle"));    // a support skill that never leaves its edge
    const std::map<std::string, SoundKind> kinds = testing::AllSoundNames(kSourceDir).sounds;

    int short_ = 0;
    std::ostringstream report;
    for (const auto& [name, longest] : trips) {
        const testing::Clip clip = testing::ReadClip(kProgramDir / "sounds" / (name + ".wav"));
        ASSERT_TRUE(clip.Read()) << name << ": " << clip.error;
        const SoundKind kind = kinds.at(name);
        const bool playedAlone = kind == SoundKind::Effect || kind == SoundKind::Voice;
        if (RepeatsWhileTravelling(name)) {
            const double repeat = kCueRepeatSteps * kStepSeconds;
            if (clip.Seconds() > kLongestCue || clip.Seconds() < repeat - 0.3) {
                if (++short_ <= 15)
                    report << name << " is said every " << repeat << " s on its way and lasts " << clip.Seconds() << " s\n";
            }
            continue;
        }
        const double trip = std::max(2.0, longest);
        const double level = testing::GatedLevel(clip), arriving = testing::LevelOver(clip, trip - 0.5, trip);
        if (playedAlone || clip.Seconds() < trip || arriving < level - 20) {
            if (++short_ <= 15)
                report << name << (playedAlone ? " (a cue played alone too)" : "") << " lasts " << clip.Seconds()
                       << " s for a trip of " << trip << " s; it arrives at " << arriving - level << " dB\n";
        }
    }
    EXPECT_EQ(short_, 0) << short_ << " of " << trips.size() << " are not heard all the way:\n" << report.str();
}

// A short cue stays short: every sound effect and every taunt of every voice lasts at most 2 s,
// whatever else the name is used for.
TEST(TravellingSounds, ShortCuesStayShort) {
    const testing::SoundNames names = testing::AllSoundNames(kSourceDir);
    int long_ = 0;
    std::ostringstream report;
    for (const auto& [name, kind] : names.sounds) {
        if (kind != SoundKind::Effect && !(kind == SoundKind::Voice && names.taunts.contains(name))) continue;
        const testing::Clip clip = testing::ReadClip(kProgramDir / "sounds" / (name + ".wav"));
        if (clip.Read() && clip.Seconds() > kLongestCue && ++long_ <= 15)
            report << name << " lasts " << clip.Seconds() << " s\n";
    }
    EXPECT_EQ(long_, 0) << long_ << " cues are long:\n" << report.str();
}

}  // namespace
}  // namespace lc
