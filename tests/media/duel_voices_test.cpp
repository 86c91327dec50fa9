#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <vector>

#include "al/loopback.h"
#include "audio/sound_banks.h"
#include "battle/turn_sound_staging.h"
#include "core/game.h"
#include "core/vocabulary.h"
#include "app/set_up_game_data.h"
#include "data/table_lookup.h"
#include "platform/al/al_sound_device.h"
#include "platform/headless_platform.h"
#include "sound_measures.h"

namespace lc {
namespace {

using testing::Energy;
using testing::kSilence;

constexpr int kStepFrames = testing::kMixRate * 80 / 1000;  // one 80 ms step of the game timer

// A duel turn between 关羽 (the player's, a man's voice) and 貂婵 (the opponent's, a woman's),
// staged step by step through the banks that start-up loads from the sounds made beside the
// program, mixed on the loopback device.
class DuelTurnHeard : public ::testing::Test {
protected:
    DuelTurnHeard() : host(LC_PROGRAM_DIR), game(host.platform) {}

    void SetUp() override {
        ASSERT_TRUE(mix.engine);
        ConstructGlobals(game.world, std::make_unique<OpenAlSoundDevice>(mix.engine, host.platform.runFolder));
        FillVocabulary(game.world);
        SetUpGameData(game.world);
        WorldState& w = game.world;
        w.ownFighter = w.roster[101].Clone();
        w.enemyFighter = w.roster[61].Clone();
        w.enemyWeapon = FindById(w.weaponTable, w.enemyFighter.GetWeaponAt(1))->Clone();
        w.enemyArmour = FindById(w.armourTable, w.enemyFighter.GetArmourAt(1))->Clone();
        // Each side a stratagem with an effect sound of its own (fire, water), so that no
        // footsteps walk; the opponent is badly hit and cries out.
        w.ownAction = w.moveTable[18].Clone();
        w.ownAction.SetHitWork(25);
        w.enemyAction = w.moveTable[20].Clone();
        w.enemyAction.SetHitWork(21);
        w.enemyFighter.SetStatus(1);
        w.localPlayer.lastDamage = 12;
        w.localPlayer.matchup = 0;
    }

    // The turn's steps 0 to 79, each followed by its 80 ms of sound; the mix of the first
    // steps is kept in `opening` (left, right).
    std::vector<Energy> Stage(int openingSteps = 0) {
        std::vector<Energy> steps;
        for (int step = 0; step < kLastStagingStep; ++step) {
            StageTurnSounds(game, step);
            std::vector<float> frames(2 * kStepFrames);
            mix.engine->RenderStereo(frames.data(), kStepFrames);
            Energy energy;
            for (int i = 0; i < kStepFrames; ++i) {
                energy.left += frames[2 * i] * frames[2 * i] / kStepFrames;
                energy.right += frames[2 * i + 1] * frames[2 * i + 1] / kStepFrames;
                if (step < openingSteps) opening[0].push_back(frames[2 * i]), opening[1].push_back(frames[2 * i + 1]);
            }
            steps.push_back(energy);
        }
        return steps;
    }
    std::vector<float> opening[2];
    static Energy Sum(const std::vector<Energy>& steps, int from, int to) {
        Energy sum;
        for (int s = from; s <= to; ++s) sum.left += steps[s].left, sum.right += steps[s].right;
        return sum;
    }

    testing::Loopback mix;
    HeadlessPlatform host;
    Game game;
};

TEST_F(DuelTurnHeard, BothGeneralsAreHeardEachFromHisSide) {
    const std::vector<Energy> full = Stage();
    EXPECT_GT(Sum(full, 0, 79).left, kSilence);
    EXPECT_GT(Sum(full, 0, 79).right, kSilence);

    // The same turn with only the voices loaded: what is heard now is the two generals.
    WorldState& w = game.world;
    for (SoundBank* bank : {&w.actionBankA, &w.actionBankB, &w.hitBankA, &w.hitBankB})
        *bank = MakeSoundBank(*w.soundDevice, bank->Count());
    mix.RenderSeconds(3);  // let the first turn die away
    const std::vector<Energy> voices = Stage(12);

    // Step 0: the player's general greets from full left, alone.
    EXPECT_GT(voices[0].left, 1e-4);
    EXPECT_GT(voices[0].left, 100 * voices[0].right);
    // From step 1: the opponent's greeting from full right.
    EXPECT_GT(Sum(voices, 1, 8).right, 1e-3);
    // Two people: his man's voice on the left, her higher woman's voice on the right.
    const double his = testing::PitchOver(opening[0], testing::kMixRate),
                 hers = testing::PitchOver(opening[1], testing::kMixRate);
    EXPECT_GT(his, 70);
    EXPECT_GT(hers, 1.3 * his) << "his " << his << " Hz, hers " << hers << " Hz";
    // Step 50: the opponent, badly hit, cries out from the right, and only from there.
    const Energy cry = Sum(voices, 50, 60);
    EXPECT_GT(cry.right, 1e-3);
    EXPECT_GT(cry.right, 100 * cry.left);
}

// The player's stratagem wins the exchange and travels its longest way (hit work 49): it is
// heard all the way, with no gap, crossing the centre into the opponent's half and arriving on
// the right. So it is with a travelling sound that lasts the trip (fire), and with a short cue
// that the staging says again on its way: the footsteps of a stratagem that names no travelling
// sound, a general's laugh that carries a skill.
TEST_F(DuelTurnHeard, AStratagemIsHeardAllTheWayToTheFarSide) {
    WorldState& w = game.world;
    for (SoundBank* bank : {&w.voiceBankA, &w.voiceBankB, &w.actionBankB, &w.hitBankA, &w.hitBankB})
        *bank = MakeSoundBank(*w.soundDevice, bank->Count());
    struct Case {
        const Array1<GameEntity>& table;
        int id;
        const char* carrier;
    };
    for (const Case& c : {Case{w.moveTable, 18, "fire1"}, Case{w.moveTable, 37, "move"}, Case{w.skillTable, 3, "p3_giggle"}}) {
        SCOPED_TRACE(c.carrier);
        w.ownAction = c.table[c.id].Clone();
        ASSERT_EQ(w.ownAction.GetMoveSoundName(), c.carrier);
        w.ownAction.SetHitWork(49);
        w.localPlayer.lastDamage = 0;
        w.localPlayer.matchup = -1;  // countered: its own sound stays silent as the two meet
        mix.RenderSeconds(5);        // the case before dies away
        const std::vector<Energy> steps = Stage();

        const Energy setOff = Sum(steps, 0, 4), arriving = Sum(steps, 45, 48);
        EXPECT_GT(setOff.left, 10 * setOff.right);
        // Still sounding at the end of its trip, within 20 dB of how it set off, and on the right.
        EXPECT_GT(arriving.Total(), setOff.Total() / 100) << "it dies on the way";
        EXPECT_GT(arriving.right, 3 * arriving.left);
        // Never silent on the way: every 0.32 s within 30 dB of how it set off.
        for (int step = 0; step + 3 <= 48; step += 4)
            EXPECT_GT(Sum(steps, step, step + 3).Total(), setOff.Total() / 1000) << "silent at step " << step;
    }
}

}  // namespace
}  // namespace lc
