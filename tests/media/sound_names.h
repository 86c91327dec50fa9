#pragma once
// Every sound and music name the game can ask for, gathered from the program itself: the banks
// as start-up loads them, the tables and vocabulary, the voice rule, and the names that the
// game's sources write at the places where they play a sound or a piece.
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace lc::testing {

// How long a file may be, by what it is.
enum class SoundKind { Effect, Voice, Emoticon, Bank, Music };

struct SoundNames {
    std::map<std::string, SoundKind> sounds;  // sounds/NAME.wav
    std::set<std::string> music;              // music/NAME.mp3
};

// What the game's sources (every folder of the source tree but tests/ and bench/) write where a
// sound or a piece is played or handed on to be played.
struct WrittenNames {
    std::set<std::string> effects;      // literal names of sound effects
    std::set<std::string> music;        // literal names of pieces
    std::set<std::string> musicPrefixes;  // a literal followed by a number ("combat" + faction)
    std::set<std::string> moods;        // voice moods: GeneralVoice(v, "mood"), voice + "_mood"
};
WrittenNames ScanSources(const std::filesystem::path& sourceRoot);

// Everything together: the banks, tables and rules of a world set up as at start-up, and the
// written names.
SoundNames AllSoundNames(const std::filesystem::path& sourceRoot);

}  // namespace lc::testing
