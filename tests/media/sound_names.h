#pragma once
// Every sound and music name the game can ask for, gathered from the program itself: the banks
// as start-up loads them, the tables and vocabulary, the voice rule, and the names that the
// game's sources write at the places where they play a sound or a piece.
#include <filesystem>
#include <map>
#include <set>
#include <string>

namespace lc {
struct WorldState;
}

namespace lc::testing {

// The folder of the built program, where the build makes sounds/ and music/, and the sources'.
inline const std::filesystem::path kProgramDir = LC_PROGRAM_DIR;
inline const std::filesystem::path kSourceDir = LC_SOURCE_DIR;

// How long a file may be, by what it is. A travelling sound crosses the field in a duel turn (an
// action's travelling sound, the movement sounds of an attack that walks). A name with several
// uses takes the first of them in this order: a cue played alone stays short even where it
// travels, a bank's sound that travels lasts its trip.
enum class SoundKind { Effect, Voice, Emoticon, Travel, Bank, Music };

struct SoundNames {
    std::map<std::string, SoundKind> sounds;  // sounds/NAME.wav
    std::set<std::string> music;              // music/NAME.mp3
    std::set<std::string> taunts;             // what a duel's taunts and emoticons play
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

// Everything together: the banks, tables and rules of a world set up as at start-up, the names
// that the game's own name builders give (war cries, taunts, emoticons), and the written names.
SoundNames AllSoundNames(const std::filesystem::path& sourceRoot);

// The sounds that carry an action across the field in a duel turn, each with the longest trip
// (seconds from its start) it can make: from its own edge to the last step of its travel. A
// sound whose action never leaves its edge is none of them.
std::map<std::string, double> TravellingSounds(const WorldState& world);

}  // namespace lc::testing
