#include "generator_speech.h"

#include <cstdio>
#include <regex>
#include <sstream>

#include "platform/text.h"
#include "sound_names.h"

namespace lc::testing {

std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        for (size_t got; (got = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, got);
        pclose(pipe);
    }
    return out;
}

std::string ShellQuoted(const std::string& text) { return "'" + std::regex_replace(text, std::regex("'"), "'\\''") + "'"; }

// One clip a line: "file TAB espeak-ng voice TAB text TAB what the voice is given".
std::vector<SpokenClip> GeneratorSpeech() {
    std::vector<SpokenClip> clips;
    std::istringstream lines(
        CommandOutput("python3 " + ShellQuoted((kSourceDir / "scripts" / "make-sounds").string()) + " --speech"));
    for (std::string line; std::getline(lines, line);) {
        std::vector<std::string> fields;
        for (size_t at = 0, tab; at <= line.size(); at = tab + 1) {
            tab = std::min(line.find('\t', at), line.size());
            fields.push_back(line.substr(at, tab - at));
        }
        if (fields.size() == 4) clips.push_back({fields[0], fields[1], Utf8ToGbk(fields[2]), fields[3]});
    }
    return clips;
}

}  // namespace lc::testing
