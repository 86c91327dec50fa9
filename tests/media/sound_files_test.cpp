#include <gtest/gtest.h>
#include <sndfile.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "sound_measures.h"
#include "sound_names.h"

namespace lc {
namespace {

namespace fs = std::filesystem;
using testing::SoundKind;
using testing::kProgramDir;
using testing::kSourceDir;

struct Range {
    double shortest, longest;  // seconds
};

Range LengthOf(SoundKind kind) {
    switch (kind) {
        case SoundKind::Effect: return {0.02, 1.5};
        case SoundKind::Voice: return {0.1, 4.0};
        case SoundKind::Emoticon: return {0.3, 20.0};
        case SoundKind::Bank: return {0.02, 3.0};
        case SoundKind::Travel: return {2.0, 6.0};
        case SoundKind::Music: return {40.0, 60.0};
    }
    return {};
}

const char* KindName(SoundKind kind) {
    switch (kind) {
        case SoundKind::Effect: return "effect";
        case SoundKind::Voice: return "voice";
        case SoundKind::Emoticon: return "emoticon";
        case SoundKind::Bank: return "bank sound";
        case SoundKind::Travel: return "travelling sound";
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
    const testing::Clip heard = testing::ReadClip(path);
    if (!heard.Read()) {
        ADD_FAILURE() << what << " does not read: " << heard.error;
        return;
    }
    // The banks and the effects take PCM WAV files only.
    if (pcmWave) {
        EXPECT_EQ(heard.format & SF_FORMAT_TYPEMASK, SF_FORMAT_WAV) << what;
        EXPECT_EQ(heard.format & SF_FORMAT_SUBMASK, SF_FORMAT_PCM_16) << what;
    }
    // A piece is a stereo MP3 at 24 kHz (64 kbit/s keeps that rate).
    if (kind == SoundKind::Music) {
        EXPECT_EQ(heard.rate, 24000) << what;
        EXPECT_EQ(heard.channels, 2) << what;
    }
    const Range range = LengthOf(kind);
    EXPECT_GE(heard.Seconds(), range.shortest) << what;
    EXPECT_LE(heard.Seconds(), range.longest) << what;
    EXPECT_GT(testing::PeakOver(heard, 0, SIZE_MAX), -20) << what << " is silent";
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

// A voice's name built away from the play call, where the refusal of a move builds it, is read
// from the call of the name builder: a mood renamed there asks for files that are not made.
TEST(GameSounds, AMoodRenamedWhereItsNameIsBuiltIsNoticed) {
    const fs::path tree = fs::temp_directory_path() / ("sound-names-" + std::to_string(getpid()));
    fs::create_directories(tree / "battle");
    std::ifstream in(kSourceDir / "battle" / "use_battle_move.cpp");
    std::string code((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    const size_t at = code.find("\"impatient\"");
    ASSERT_NE(at, std::string::npos) << "the refusal of a move no longer names its mood";
    code.replace(at, 11, "\"impatience\"");
    std::ofstream(tree / "battle" / "use_battle_move.cpp") << code;
    std::ofstream(tree / "battle" / "CMakeLists.txt") << "";

    const testing::WrittenNames renamed = testing::ScanSources(tree);
    fs::remove_all(tree);
    EXPECT_TRUE(renamed.moods.contains("impatience"));
    EXPECT_FALSE(fs::exists(kProgramDir / "sounds" / "p1_impatience.wav"));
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
