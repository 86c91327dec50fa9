#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "sound_names.h"

namespace lc {
namespace {

namespace fs = std::filesystem;
using testing::kSourceDir;

// The standard output of a shell command, or nothing when it cannot run.
std::string Output(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
        pclose(pipe);
    }
    return out;
}

std::string Quoted(const std::string& text) { return "'" + std::regex_replace(text, std::regex("'"), "'\\''") + "'"; }

struct Spoken {
    std::string file, voice, text;
};

// What the generator speaks, as it lists it: one clip a line, "file TAB espeak-ng voice TAB text".
std::vector<Spoken> SpokenClips() {
    std::vector<Spoken> clips;
    std::istringstream lines(Output("python3 " + Quoted((kSourceDir / "scripts" / "make-sounds").string()) + " --speech"));
    for (std::string line; std::getline(lines, line);) {
        const size_t a = line.find('\t'), b = line.find('\t', a + 1);
        if (a != std::string::npos && b != std::string::npos)
            clips.push_back({line.substr(0, a), line.substr(a + 1, b - a - 1), line.substr(b + 1)});
    }
    return clips;
}

// Every clip the generator speaks is Mandarin: the phoneme transcription of the very voice it
// uses (espeak-ng -x) never switches to another language (no "(en)", the mark of a character
// read as English letters and digits), and every text gives Mandarin syllables with tones.
TEST(Speech, EveryTextIsReadAsMandarinByItsVoice) {
    if (Output("command -v espeak-ng").empty()) GTEST_SKIP() << "espeak-ng is missing (scripts/setup installs it)";
    const std::vector<Spoken> clips = SpokenClips();
    // The 36 speaking voices in their 17 moods (the whistle is no speech), and the 10 emoticons.
    ASSERT_EQ(clips.size(), 36u * 17 + 10);
    std::set<std::string> files;
    for (const Spoken& clip : clips) files.insert(clip.file);
    for (const char* file : {"sounds/p1_hey.wav", "sounds/p36_die.wav", "sounds/p9_grunt.wav", "sounds/bq_10.wav"})
        EXPECT_TRUE(files.contains(file)) << file;

    // One espeak-ng a voice (it takes a while to load its dictionary): its texts, one a line.
    std::map<std::string, std::vector<std::string>> byVoice;
    for (const Spoken& clip : clips) byVoice[clip.voice].push_back(clip.text);
    const fs::path folder = fs::temp_directory_path() / ("speech-test-" + std::to_string(getpid()));
    fs::create_directories(folder);
    auto transcribe = [&](const std::string& voice, const std::vector<std::string>& texts) {
        const fs::path file = folder / "texts.txt";
        std::ofstream out(file);
        for (const std::string& text : texts) out << text << "\n";
        out.close();
        return Output("espeak-ng -q -x -v " + Quoted(voice) + " -f " + Quoted(file.string()) + " 2>&1");
    };
    // A Mandarin syllable with its tone: phonemes followed by the tone's pitch digits (55, 35, 214).
    static const std::regex syllable("[^_| 0-9\n]+[1-5]{2,3}");
    for (const auto& [voice, texts] : byVoice) {
        const std::string phonemes = transcribe(voice, texts);
        const long syllables = std::distance(std::sregex_iterator(phonemes.begin(), phonemes.end(), syllable),
                                             std::sregex_iterator());
        EXPECT_GE(syllables, static_cast<long>(texts.size())) << voice << ": " << phonemes;
        if (phonemes.find('(') == std::string::npos) continue;
        for (const std::string& text : texts) {
            const std::string alone = transcribe(voice, {text});
            EXPECT_EQ(alone.find('('), std::string::npos) << voice << " switches language in \"" << text << "\": "
                                                          << alone;
        }
    }
    fs::remove_all(folder);
}

}  // namespace
}  // namespace lc
