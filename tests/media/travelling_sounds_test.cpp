#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>

#include "app/set_up_game_data.h"
#include "core/vocabulary.h"
#include "core/world.h"
#include "sound_measures.h"
#include "sound_names.h"

namespace lc {
namespace {

using testing::kProgramDir;

// A sound that carries an action across the field is heard to the end of its longest trip, at
// least 2 s: in the half second before the trip ends it is still within 20 dB of its own
// loudness, so the player hears it arrive on the far side.
TEST(TravellingSounds, EachLastsItsWholeTrip) {
    World world;
    FillVocabulary(world);
    SetUpGameData(world);
    const std::map<std::string, double> trips = testing::TravellingSounds(world);
    ASSERT_GT(trips.size(), 90u);
    EXPECT_TRUE(trips.contains("fire1"));
    EXPECT_TRUE(trips.contains("move1"));

    int short_ = 0;
    std::ostringstream report;
    for (const auto& [name, longest] : trips) {
        const double trip = std::max(2.0, longest);
        const testing::Clip clip = testing::ReadClip(kProgramDir / "sounds" / (name + ".wav"));
        ASSERT_TRUE(clip.Read()) << name << ": " << clip.error;
        const double level = testing::GatedLevel(clip), arriving = testing::LevelOver(clip, trip - 0.5, trip);
        if (clip.Seconds() < trip || arriving < level - 20) {
            if (++short_ <= 15)
                report << name << " lasts " << clip.Seconds() << " s for a trip of " << trip << " s; it arrives at "
                       << arriving - level << " dB\n";
        }
    }
    EXPECT_EQ(short_, 0) << short_ << " of " << trips.size() << " die on the way:\n" << report.str();
}

}  // namespace
}  // namespace lc
