#include <gtest/gtest.h>
#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <vector>

#include "sound_names.h"

namespace lc {
namespace {

namespace fs = std::filesystem;
using testing::SoundKind;

// The folder of the built program, where the build makes sounds/ and music/.
const fs::path kProgramDir = LC_PROGRAM_DIR;
const fs::path kSourceDir = LC_SOURCE_DIR;

struct Range {
    double shortest, longest;  // seconds
};

Range LengthOf(SoundKind kind) {
    switch (kind) {
        case SoundKind::Effect: return {0.02, 1.5};
        case SoundKind::Voice: return {0.1, 4.0};
        case SoundKind::Emoticon: return {0.3, 20.0};
        case SoundKind::Bank: return {0.02, 3.0};
        case SoundKind::Music: return {30.0, 90.0};
    }
    return {};
}

struct Heard {
    bool opened = false;
    int format = 0;
    double seconds = 0;
    double peak = 0;
    std::string error;
};

// Reads the whole file through libsndfile (WAV and MP3 alike).
Heard Read(const fs::path& path) {
    Heard heard;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        heard.error = sf_strerror(nullptr);
        return heard;
    }
    heard.opened = true;
    heard.format = info.format;
    std::vector<float> block(4096 * std::max(1, info.channels));
    sf_count_t frames = 0;
    for (sf_count_t got; (got = sf_readf_float(file, block.data(), 4096)) > 0;) {
        frames += got;
        for (sf_count_t i = 0; i < got * info.channels; ++i) heard.peak = std::max(heard.peak, double(std::fabs(block[i])));
    }
    heard.seconds = info.samplerate > 0 ? double(frames) / info.samplerate : 0;
    sf_close(file);
    return heard;
}

const char* KindName(SoundKind kind) {
    switch (kind) {
        case SoundKind::Effect: return "effect";
        case SoundKind::Voice: return "voice";
        case SoundKind::Emoticon: return "emoticon";
        case SoundKind::Bank: return "bank sound";
        case SoundKind::Music: return "music";
    }
    return "";
}

// A file of the game's that is there, reads, lasts as long as its kind may and is not silent.
void ExpectGood(const fs::path& path, SoundKind kind, bool pcmWave) {
    const std::string what = path.filename().string() + " (" + KindName(kind) + ")";
    if (!fs::exists(path)) {
        ADD_FAILURE() << what << " is missing";
        return;
    }
    const Heard heard = Read(path);
    if (!heard.opened) {
        ADD_FAILURE() << what << " does not read: " << heard.error;
        return;
    }
    // The banks and the effects take PCM WAV files only.
    if (pcmWave) {
        EXPECT_EQ(heard.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV) << what;
        EXPECT_EQ(heard.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16) << what;
    }
    const Range range = LengthOf(kind);
    EXPECT_GE(heard.seconds, range.shortest) << what;
    EXPECT_LE(heard.seconds, range.longest) << what;
    EXPECT_GT(heard.peak, 0.1) << what << " is silent";
}

// The names the game's sources write where they play something are found at all (a scan that
// read nothing would let every file go missing unnoticed).
TEST(GameSounds, TheSourcesNameWhatTheyPlay) {
    const testing::WrittenNames written = testing::ScanSources(kSourceDir);
    for (const char* effect : {"ok", "ban", "busy", "inbusy", "drop_book", "barrier", "win3", "money"})
        EXPECT_TRUE(written.effects.contains(effect)) << effect;
    for (const char* mood : {"surprise", "groan", "hurt", "yell"}) EXPECT_TRUE(written.moods.contains(mood)) << mood;
    for (const char* piece : {"title", "huaxia", "gameover", "police", "hunting"})
        EXPECT_TRUE(written.music.contains(piece)) << piece;
    EXPECT_EQ(written.musicPrefixes, std::set<std::string>{"combat"});
    // Nothing but sound names: a mood or a piece is never taken for an effect.
    for (const std::string& name : written.effects) {
        EXPECT_FALSE(written.moods.contains(name)) << name;
        EXPECT_FALSE(written.music.contains(name)) << name;
    }
}

TEST(GameSounds, EveryNameTheGameCanAskForHasItsFileBesideTheProgram) {
    const testing::SoundNames names = testing::AllSoundNames(kSourceDir);
    ASSERT_GT(names.sounds.size(), 1000u);
    for (const auto& [name, kind] : names.sounds) ExpectGood(kProgramDir / "sounds" / (name + ".wav"), kind, true);
    ASSERT_GE(names.music.size(), 18u);
    for (const std::string& piece : names.music) ExpectGood(kProgramDir / "music" / (piece + ".mp3"), SoundKind::Music, false);

    // All of the music stays small.
    uintmax_t bytes = 0;
    for (const fs::directory_entry& entry : fs::directory_iterator(kProgramDir / "music")) bytes += entry.file_size();
    EXPECT_LT(bytes, 20u * 1024 * 1024);
}

}  // namespace
}  // namespace lc
