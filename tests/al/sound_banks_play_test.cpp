#include <gtest/gtest.h>

#include "audio/sound_banks.h"
#include "audio/sound_slot.h"
#include "core/world.h"
#include "app/set_up_game_data.h"
#include "loopback.h"
#include "platform/al/al_sound_device.h"
#include "support/temp_folder.h"

namespace lc {
namespace {

using testing::kSilence;

// The game's banks loaded at set-up from a sounds folder that holds only a few files.
TEST(SoundBanksOnOpenAl, SlotsPlayTheirFilesFromTheirSide) {
    testing::Loopback mix;
    ASSERT_TRUE(mix.engine);
    testing::TempFolder folder;
    std::filesystem::create_directories(folder / "sounds");
    for (const char* name : {"p1_hey", "move", "hit_arrow1"}) testing::WriteTone(folder / "sounds" / (std::string(name) + ".wav"), 0.3);

    World world;
    ConstructGlobals(world, std::make_unique<OpenAlSoundDevice>(mix.engine, folder.Path()));
    SetUpGameData(world);

    struct Case {
        const char* what;
        SoundBank& bank;
        int slot;
        int pan;
        bool sounds;
    } cases[] = {
        {"voice A 1: p1_hey", world.voiceBankA, 1, -10000, true},
        {"voice B 1: p1_hey", world.voiceBankB, 1, 10000, true},
        {"voice A 2: p1_shout, absent", world.voiceBankA, 2, -10000, false},
        {"action A 1: move 1's effect, move.wav", world.actionBankA, 1, -10000, true},
        {"action B 2: move 1's own sound, man.wav, absent", world.actionBankB, 2, 10000, false},
        {"hit A 91: hit_arrow1", world.hitBankA, ArrowHitSlot(1), -10000, true},
        {"hit B 91: hit_arrow_1, absent", world.hitBankB, ArrowHitSlot(1), 10000, false},
        {"hit A 80: empty", world.hitBankA, 80, 0, false},
        {"outside the bank", world.hitBankA, 101, 0, false},
    };
    for (const Case& c : cases) {
        PlaySoundSlot(c.bank, c.slot, c.pan);
        const testing::Energy energy = mix.RenderSeconds(0.1);
        if (!c.sounds) {
            EXPECT_LT(energy.Total(), kSilence) << c.what;
            continue;
        }
        if (c.pan < 0) EXPECT_GT(energy.left, 100 * energy.right) << c.what;
        else EXPECT_GT(energy.right, 100 * energy.left) << c.what;
        mix.RenderSeconds(0.3);  // let it end
    }
}

}  // namespace
}  // namespace lc
