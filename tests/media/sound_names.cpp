#include "sound_names.h"

#include <algorithm>
#include <cstring>
#include <fstream>
#include <regex>
#include <sstream>
#include <vector>

#include "actions/action_feedback.h"
#include "battle/battle_setup.h"
#include "battle/taunts.h"
#include "core/sound_slots.h"
#include "core/vocabulary.h"
#include "core/world.h"
#include "data/action_rules.h"
#include "data/item_code.h"
#include "app/set_up_game_data.h"
#include "platform/recording_sound_device.h"

namespace lc::testing {
namespace {

namespace fs = std::filesystem;

struct Literal {
    std::string text;
    size_t begin, end;  // the quotes included
    bool joined;        // a '+' right before or after: a part of a name built at the call
};

// The line without its // comment (a "//" inside a string stays).
std::string WithoutComment(const std::string& line, bool& inBlock) {
    std::string out;
    bool inString = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inBlock) {
            if (c == '*' && i + 1 < line.size() && line[i + 1] == '/') inBlock = false, ++i;
            continue;
        }
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < line.size()) out += line[++i];
            else if (c == '"') inString = false;
            continue;
        }
        if (c == '/' && i + 1 < line.size() && line[i + 1] == '/') break;
        if (c == '/' && i + 1 < line.size() && line[i + 1] == '*') {
            inBlock = true;
            ++i;
            continue;
        }
        if (c == '"') inString = true;
        out += c;
    }
    return out;
}

char NeighbourOutside(const std::string& line, size_t at, int direction) {
    for (long i = static_cast<long>(at); i >= 0 && i < static_cast<long>(line.size()); i += direction)
        if (line[i] != ' ') return line[i];
    return 0;
}

std::vector<Literal> Literals(const std::string& line) {
    std::vector<Literal> out;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] != '"' || (i > 0 && line[i - 1] == '\'')) continue;
        size_t j = i + 1;
        std::string text;
        while (j < line.size() && line[j] != '"') {
            if (line[j] == '\\' && j + 1 < line.size()) ++j;
            text += line[j++];
        }
        const bool joined = (i > 0 && NeighbourOutside(line, i - 1, -1) == '+') || NeighbourOutside(line, j + 1, 1) == '+';
        out.push_back({text, i, j, joined});
        i = j;
    }
    return out;
}

bool SoundShaped(const std::string& text) {
    static const std::regex shape("[a-z][a-z0-9_]*");
    return std::regex_match(text, shape);
}

// The text between the bracket that opens at `open` and the one that closes it.
std::string Enclosed(const std::string& line, size_t open) {
    const char o = line[open], c = o == '(' ? ')' : '}';
    int depth = 0;
    for (size_t i = open; i < line.size(); ++i) {
        if (line[i] == o) ++depth;
        else if (line[i] == c && --depth == 0) return line.substr(open + 1, i - open - 1);
    }
    return line.substr(open + 1);
}

// The last argument of each call of `callee` on the line.
std::vector<std::string> LastArguments(const std::string& line, const std::string& callee) {
    std::vector<std::string> out;
    for (size_t at = line.find(callee + "("); at != std::string::npos; at = line.find(callee + "(", at + 1)) {
        if (at > 0 && (std::isalnum(static_cast<unsigned char>(line[at - 1])) || line[at - 1] == '_')) continue;
        const std::string args = Enclosed(line, at + callee.size());
        int depth = 0;
        size_t start = 0;
        for (size_t i = 0; i < args.size(); ++i) {
            if (args[i] == '(' || args[i] == '{') ++depth;
            else if (args[i] == ')' || args[i] == '}') --depth;
            else if (args[i] == ',' && depth == 0) start = i + 1;
        }
        std::string last = args.substr(start);
        last.erase(0, last.find_first_not_of(' '));
        out.push_back(last);
    }
    return out;
}

bool IsWordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

bool Mentions(const std::string& line, const std::string& word) {
    for (size_t at = line.find(word); at != std::string::npos; at = line.find(word, at + 1))
        if ((at == 0 || !IsWordChar(line[at - 1])) && (at + word.size() == line.size() || !IsWordChar(line[at + word.size()])))
            return true;
    return false;
}

// "\\b(a|b)\\s*=[^=]": an assignment to one of the names; never matches with no names.
std::regex AssignmentTo(const std::set<std::string>& names) {
    std::string alternatives;
    for (const std::string& name : names) alternatives += (alternatives.empty() ? "" : "|") + name;
    return std::regex(names.empty() ? "$^" : "\\b(" + alternatives + ")\\s*=[^=]");
}

struct SourceFile {
    fs::path path;
    std::vector<std::string> lines;  // comments removed
};

std::vector<SourceFile> GameSources(const fs::path& root) {
    std::vector<SourceFile> files;
    for (const fs::directory_entry& folder : fs::directory_iterator(root)) {
        const std::string name = folder.path().filename().string();
        if (!folder.is_directory() || name == "tests" || name == "bench" || name.starts_with(".") ||
            name.starts_with("build") || !fs::exists(folder.path() / "CMakeLists.txt"))
            continue;
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder.path())) {
            const std::string ext = entry.path().extension().string();
            if (ext != ".cpp" && ext != ".h") continue;
            SourceFile file{entry.path(), {}};
            std::ifstream in(entry.path());
            bool inBlock = false;
            for (std::string line; std::getline(in, line);) file.lines.push_back(WithoutComment(line, inBlock));
            files.push_back(std::move(file));
        }
    }
    std::sort(files.begin(), files.end(), [](const SourceFile& a, const SourceFile& b) { return a.path < b.path; });
    return files;
}

void TakeNames(const std::string& text, std::set<std::string>& names, std::set<std::string>* prefixes = nullptr) {
    for (const Literal& literal : Literals(text)) {
        if (!SoundShaped(literal.text)) continue;
        if (!literal.joined) names.insert(literal.text);
        else if (prefixes && NeighbourOutside(text, literal.end + 1, 1) == '+') prefixes->insert(literal.text);
    }
}

}  // namespace

WrittenNames ScanSources(const fs::path& sourceRoot) {
    const std::vector<SourceFile> files = GameSources(sourceRoot);
    static const std::regex chain("[A-Za-z_]\\w*((\\.|->)[A-Za-z_]\\w*)*");
    static const std::regex lastName("(\\w+)$");

    // The variables and members whose value is played: what the calls hand over by name.
    // ("name" is the parameter of the play functions themselves and the field of the server's
    // message; the server's names are read where it writes them.)
    std::set<std::string> effectCarriers, musicCarriers;
    for (const SourceFile& file : files)
        for (const std::string& line : file.lines)
            for (const auto& [callee, carriers] : {std::pair{"PlaySoundEffect", &effectCarriers},
                                                   std::pair{"PlayMusic", &musicCarriers}})
                for (const std::string& argument : LastArguments(line, callee)) {
                    std::smatch m;
                    if (std::regex_match(argument, chain) && std::regex_search(argument, m, lastName) &&
                        m[1] != "name")
                        carriers->insert(m[1]);
                }

    // Functions that hand a parameter of theirs on to be played (EndTournamentFight(game,
    // sound)), and tables whose rows carry a played member (a stance's sound).
    std::set<std::string> forwarders, carrierTypes;
    static const std::regex forwarder("\\b(\\w+)\\(Game& game, const std::string& (\\w+)\\)");
    static const std::regex structStart("^\\s*struct (\\w+) \\{"), structEnd("^\\s*\\};");
    static const std::regex member("(const char\\*|std::string) (\\w+);");
    for (const SourceFile& file : files) {
        std::string structName;
        for (const std::string& line : file.lines) {
            std::smatch m;
            if (line.find("Game& game, const std::string&") != std::string::npos && std::regex_search(line, m, forwarder) &&
                effectCarriers.contains(m[2]))
                forwarders.insert(m[1]);
            if (line.find("struct ") != std::string::npos && std::regex_search(line, m, structStart)) structName = m[1];
            else if (line.find("};") != std::string::npos && std::regex_search(line, m, structEnd)) structName.clear();
            else if (!structName.empty() && std::regex_search(line, m, member) &&
                     effectCarriers.contains(m[2]))
                carrierTypes.insert(structName);
        }
    }

    const std::regex effectAssignment = AssignmentTo(effectCarriers), musicAssignment = AssignmentTo(musicCarriers);
    std::vector<std::pair<std::string, std::regex>> tables;  // a type and the start of a table of it
    for (const std::string& type : carrierTypes) tables.emplace_back(type, std::regex("\\b" + type + " \\w+\\[.*\\] = \\{"));
    WrittenNames names;
    for (const SourceFile& file : files) {
        std::string tableOf;  // inside the rows of a table of this type
        for (std::string line : file.lines) {
            // Moods first, out of the line: GeneralVoice(voice, "laugh"), voice + "_hurt".
            for (const char* callee : {"GeneralVoice", "VoiceSound"})
                for (size_t at = line.find(std::string(callee) + "("); at != std::string::npos;
                     at = line.find(std::string(callee) + "(", at + 1)) {
                    const std::string args = Enclosed(line, at + std::strlen(callee));
                    TakeNames(args, names.moods);
                    line.replace(at, std::strlen(callee) + args.size() + 2, "");
                }
            if (Mentions(line, "PlaySoundEffect"))
                for (const Literal& literal : Literals(line))
                    if (literal.joined && literal.text.size() > 1 && literal.text[0] == '_' &&
                        SoundShaped(literal.text.substr(1)) && NeighbourOutside(line, literal.begin - 1, -1) == '+')
                        names.moods.insert(literal.text.substr(1));

            bool effect = Mentions(line, "PlaySoundEffect") || line.find("PlaySound{") != std::string::npos;
            for (const std::string& f : forwarders) effect = effect || line.find(f + "(") != std::string::npos;
            const bool assigns = line.find('=') != std::string::npos;
            effect = effect || (assigns && std::regex_search(line, effectAssignment));
            for (const auto& [type, tableStart] : tables) {
                effect = effect || line.find(type + "{") != std::string::npos;
                if (line.find(type + " ") != std::string::npos && std::regex_search(line, tableStart)) tableOf = type;
            }
            if (!tableOf.empty()) {
                effect = true;
                if (line.find("};") != std::string::npos) tableOf.clear();
            }
            if (effect) TakeNames(line, names.effects);

            bool music = Mentions(line, "PlayMusic") || Mentions(line, "SetSoundName");
            music = music || (assigns && std::regex_search(line, musicAssignment));
            if (music) TakeNames(line, names.music, &names.musicPrefixes);
        }
    }
    return names;
}

std::map<std::string, double> TravellingSounds(const WorldState& world) {
    // A turn is staged in steps of 80 ms; an action travels one step further to each step up to
    // its hit work: its hit value, or, for the winner of the exchange, up to 49 (an archer keeps
    // its hit value). The own side sets off at step 0. A support or defence stratagem prevails
    // by its kind over nothing: it wins only an exchange with an action that it counters.
    constexpr double kStepSeconds = 0.08;
    constexpr int kLongestHitWork = 49, kSeriesArchers = 7, kSeriesSupport = 14;
    const std::vector<const Array1<GameEntity>*> tables = {&world.moveTable, &world.skillTable, &world.itemTable,
                                                           &world.beastAttackTable};
    auto canWin = [&](const GameEntity& action) {
        if (action.GetCategory() != kActionCategoryStratagem ||
            (action.GetSeries() != kSeriesSupport && action.GetSeries() != kSeriesDefence))
            return true;
        for (const Array1<GameEntity>* table : tables)
            for (const GameEntity& other : *table)
                if (Counters(action, other)) return true;
        return false;
    };
    std::map<std::string, double> trips;
    auto reach = [&](const std::string& name, int steps) {
        if (steps <= 0) return;  // it never leaves its edge
        double& trip = trips[name];
        trip = std::max(trip, steps * kStepSeconds);
    };
    for (const Array1<GameEntity>* table : tables)
        for (const GameEntity& action : *table) {
            const int steps = action.GetSeries() != kSeriesArchers && canWin(action) ? kLongestHitWork : action.GetHitValue();
            // An attack without a travelling sound of its own walks: its general's movement
            // sound carries it, whichever of the ten that is.
            if (action.GetCategory() == kActionCategoryAttack && action.GetMoveSoundName() == "move") {
                for (int m = 1; m <= kMarchSoundCount; ++m) reach(MarchSoundName(m), steps);
            } else {
                reach(action.GetMoveSoundName(), steps);
            }
        }
    return trips;
}

SoundNames AllSoundNames(const fs::path& sourceRoot) {
    SoundNames all;
    // A name with several uses takes the first in the order of SoundKind.
    auto add = [&](const std::string& name, SoundKind kind) {
        auto [it, fresh] = all.sounds.try_emplace(name, kind);
        if (!fresh && static_cast<int>(kind) < static_cast<int>(it->second)) it->second = kind;
    };
    auto isVoice = [](const std::string& name) {
        static const std::regex voice("p[0-9]+_[a-z]+");
        return std::regex_match(name, voice);
    };

    World world;
    FillVocabulary(world);
    SetUpGameData(world);  // loads the banks through the world's recording device

    // The six banks, as start-up fills them from the tables and the voice rule.
    for (const SoundBank* bank : {&world.voiceBankA, &world.voiceBankB, &world.actionBankA, &world.actionBankB,
                                  &world.hitBankA, &world.hitBankB})
        for (int slot = 1; slot <= bank->Count(); ++slot) {
            const std::string path = RecordingSoundDevice::PathOf((*bank)[slot]);
            if (path.empty()) continue;
            const std::string name = fs::path(path).stem().string();
            add(name, isVoice(name) ? SoundKind::Voice : SoundKind::Bank);
        }
    for (const auto& [name, trip] : TravellingSounds(world)) add(name, SoundKind::Travel);

    // Names built away from the play calls, from the game's own builders: the war cry of a
    // general who takes the field, and the taunts (1..10) and emoticons (11..20) of a duel.
    constexpr int kPhrases = 20, kTaunts = 10;
    GameEntity general;
    for (int voice = 1; voice <= kVoiceCount; ++voice) {
        general.SetKindCode(voice);
        add(WarCry(general), SoundKind::Voice);
        for (int phrase = 1; phrase <= kPhrases; ++phrase) {
            const std::string sound = PhraseSound(world, voice, phrase);
            add(sound, phrase <= kTaunts ? SoundKind::Voice : SoundKind::Emoticon);
            all.taunts.insert(sound);
        }
    }

    // Every voice in every mood that the sources write at the calls.
    const WrittenNames written = ScanSources(sourceRoot);
    for (int voice = 1; voice <= kVoiceCount; ++voice)
        for (const std::string& mood : written.moods) add(GeneralVoice(voice, mood), SoundKind::Voice);
    // A general's greeting, and the battle music of his faction.
    std::set<int> factions;
    for (int id = 1; id <= world.roster.Count(); ++id) {
        add(world.roster[id].GetSoundName(), SoundKind::Voice);
        factions.insert(world.roster[id].GetFaction());
    }
    // The pieces of gear that fall in a fight.
    for (int n = 1; n <= world.weaponTable.Count(); ++n) add(WeaponDropSound(world.weaponTable[n]), SoundKind::Effect);
    for (int n = 1; n <= world.armourTable.Count(); ++n) add(ArmourDropSound(world.armourTable[n]), SoundKind::Effect);
    // A weapon bought is drawn from its sheath: "pull" + its class + "_1" (the equipment shop).
    for (int n = 1; n <= world.weaponTable.Count(); ++n)
        add("pull" + std::to_string(world.weaponTable[n].GetCategory()) + "_1", SoundKind::Bank);
    for (const std::string& name : written.effects) add(name, SoundKind::Effect);

    all.music = written.music;
    for (const std::string& prefix : written.musicPrefixes)
        for (int faction : factions) all.music.insert(prefix + std::to_string(faction));
    return all;
}

}  // namespace lc::testing
