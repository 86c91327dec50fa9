#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <sstream>
#include <vector>

#include "app/set_up_game_data.h"
#include "battle/turn_sound_staging.h"
#include "core/game.h"
#include "core/sound_slots.h"
#include "core/vocabulary.h"
#include "core/world.h"
#include "data/action_rules.h"
#include "platform/headless_platform.h"
#include "platform/recording_sound_device.h"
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

// A turn staged by the game with the banks that start-up loads, in which only the own side's
// carrier sounds: its general and its action silent but for it, the enemy silent, no weapon drawn.
class CarrierOnItsWay : public ::testing::Test {
protected:
    CarrierOnItsWay() : host(kProgramDir), game(host.platform) {
        FillVocabulary(game.world);
        SetUpGameData(game.world);
        for (SoundBank* bank : {&game.world.hitBankA, &game.world.hitBankB})
            *bank = MakeSoundBank(*game.world.soundDevice, bank->Count());
        for (const RecordingSoundDevice::Load& load : Device().Loads())
            loaded[load.buffer] = std::filesystem::path(load.path).stem().string();
    }

    RecordingSoundDevice& Device() { return dynamic_cast<RecordingSoundDevice&>(*game.world.soundDevice); }

    // Takes up an action of the tables that this sound carries, its general walking it where
    // the sound is a movement sound; false when none.
    bool Carrying(const std::string& carrier) {
        WorldState& w = game.world;
        w.ownFighter = GameEntity();
        for (const Array1<GameEntity>* table : {&w.moveTable, &w.skillTable, &w.itemTable, &w.beastAttackTable})
            for (const GameEntity& action : *table) {
                const bool walks = action.GetCategory() == kActionCategoryAttack && action.GetMoveSoundName() == "move";
                for (int march = 1; walks && march <= kMarchSoundCount; ++march)
                    if (MarchSoundName(march) == carrier) {
                        w.ownAction = action.Clone();
                        w.ownFighter.SetMoveSoundSlot(MarchSlot(march - 1));
                        return true;
                    }
                if (!walks && action.GetMoveSoundName() == carrier) {
                    w.ownAction = action.Clone();
                    return true;
                }
            }
        return false;
    }

    // The action taken up, staged with a trip of `steps`: the carrier as it is heard, each play
    // of it laid at the time of its step; the times of the plays go to `plays`.
    testing::Clip Stage(const std::string& carrier, int steps, std::vector<double>& plays) {
        WorldState& w = game.world;
        w.ownAction.SetSoundSlot(0);
        w.ownAction.SetHitWork(steps);
        w.enemyFighter = GameEntity();
        w.enemyAction = GameEntity();
        w.enemyWeapon = GameEntity();
        w.enemyArmour = GameEntity();
        w.localPlayer.lastDamage = 0;
        w.localPlayer.matchup = 0;
        testing::Clip heard;
        plays.clear();
        size_t seen = Device().Plays().size();
        for (int step = 0; step < kLastStagingStep; ++step) {
            StageTurnSounds(game, step);
            const std::vector<RecordingSoundDevice::Play> now = Device().Plays();
            for (; seen < now.size(); ++seen) {
                const std::string& name = loaded[now[seen].buffer];
                EXPECT_EQ(name, carrier) << "step " << step;
                const testing::Clip& clip = Clip(name);
                heard.rate = clip.rate;
                const size_t at = static_cast<size_t>(step * kStepSeconds * clip.rate);
                if (heard.samples.size() < at + clip.samples.size()) heard.samples.resize(at + clip.samples.size());
                for (size_t i = 0; i < clip.samples.size(); ++i) heard.samples[at + i] += clip.samples[i];
                plays.push_back(step * kStepSeconds);
            }
        }
        return heard;
    }

    const testing::Clip& Clip(const std::string& name) {
        auto [it, fresh] = clips.try_emplace(name);
        if (fresh) it->second = testing::ReadClip(kProgramDir / "sounds" / (name + ".wav"));
        return it->second;
    }

    HeadlessPlatform host;
    Game game;
    std::map<int, std::string> loaded;  // buffer -> the sound loaded into it
    std::map<std::string, testing::Clip> clips;
};

// Every sound that carries an action is heard at the last step of its trip: in the 80 ms that
// begin there, the carrier as the game plays it (a short cue said again on the way included) is
// within 20 dB of its own loudness, so the player hears it arrive, for every trip up to its
// longest. And a cue said again keeps its rhythm: no beat (a footstep, a syllable) of one play
// falls within 50 ms of a beat of another, as a repeat that lands on the last step of the play
// before would make a doubled footstep.
TEST_F(CarrierOnItsWay, EachIsHeardAtTheLastStepOfItsTripAndKeepsItsRhythm) {
    const std::map<std::string, double> trips = testing::TravellingSounds(game.world);
    ASSERT_GT(trips.size(), 70u);
    int faults = 0;
    std::ostringstream report;
    for (const auto& [carrier, longest] : trips) {
        ASSERT_TRUE(Carrying(carrier)) << carrier;
        const testing::Clip& clip = Clip(carrier);
        ASSERT_TRUE(clip.Read()) << carrier << ": " << clip.error;
        const double level = testing::GatedLevel(clip);
        const std::vector<double> beats = testing::Onsets(clip);
        const int longestSteps = static_cast<int>(std::lround(longest / kStepSeconds));
        const int shortest = RepeatsWhileTravelling(carrier) ? 2 : longestSteps;
        for (int steps = shortest; steps <= longestSteps; ++steps) {
            std::vector<double> plays;
            const testing::Clip heard = Stage(carrier, steps, plays);
            const double arriving = testing::LevelOver(heard, steps * kStepSeconds, (steps + 1) * kStepSeconds);
            if (arriving < level - 20 && ++faults <= 15)
                report << carrier << " with a trip of " << steps << " steps arrives at " << arriving - level << " dB\n";
            std::vector<std::pair<double, size_t>> heardBeats;  // when, and of which play
            for (size_t p = 0; p < plays.size(); ++p)
                for (double beat : beats) heardBeats.emplace_back(plays[p] + beat, p);
            std::sort(heardBeats.begin(), heardBeats.end());
            for (size_t i = 1; i < heardBeats.size(); ++i)
                if (heardBeats[i].second != heardBeats[i - 1].second && heardBeats[i].first - heardBeats[i - 1].first < 0.05) {
                    if (++faults <= 15)
                        report << carrier << " with a trip of " << steps << " steps beats twice, at "
                               << heardBeats[i - 1].first << " s and " << heardBeats[i].first << " s\n";
                    break;
                }
        }
    }
    EXPECT_EQ(faults, 0) << faults << " faults:\n" << report.str();
}

}  // namespace
}  // namespace lc
