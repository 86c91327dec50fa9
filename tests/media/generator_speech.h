#pragma once
// What the sound generator says it speaks (scripts/make-sounds --speech): each spoken clip with
// the espeak-ng voice that says it, so that tests can group the made clips by the mouth they
// were said with.
#include <string>
#include <vector>

namespace lc::testing {

// The standard output of a shell command, or nothing when it cannot run.
std::string CommandOutput(const std::string& command);

// A text quoted for the shell.
std::string ShellQuoted(const std::string& text);

struct SpokenClip {
    std::string file;   // under the program's folder: "sounds/p7_hey.wav"
    std::string voice;  // espeak-ng voice and variant: "cmn-latn-pinyin+m7"
    std::string text;   // in GBK, as the game shows it
    std::string given;  // what the voice reads
};

// Every clip the generator speaks, as it lists them.
std::vector<SpokenClip> GeneratorSpeech();

}  // namespace lc::testing
