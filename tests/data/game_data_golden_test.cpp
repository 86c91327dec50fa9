// Every table the game builds at start-up (map grid, weapons, armour, moves, beast attacks,
// items, bandit and beast kinds, special skills and combination arts, word lists) and every
// general of the roster, dumped as text and compared with game_data.golden.txt beside this file.
// A change to any value of the data shows up here and must be made on purpose.
//
// After changing the data on purpose, write the golden file again and review its diff:
//     LIECHENG_UPDATE_GOLDEN=1 build/tests/data/test_data --gtest_filter='GameDataGolden.*'
// The test then prints where it wrote the file; commit that file with the change.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/vocabulary.h"
#include "core/world.h"
#include "data/map_grid.h"
#include "app/set_up_game_data.h"
#include "platform/text.h"

#ifndef LC_GAME_DATA_GOLDEN
#error "the build names the golden file in LC_GAME_DATA_GOLDEN"
#endif

namespace lc {
namespace {

constexpr const char* kGoldenPath = LC_GAME_DATA_GOLDEN;
constexpr const char* kUpdateVariable = "LIECHENG_UPDATE_GOLDEN";

// UTF-8 for the reader of the file; a line break or a bar inside a text is escaped so that
// every record stays on one line and its fields stay apart.
std::string Shown(const std::string& gbk) {
    std::string shown;
    for (char c : GbkToUtf8(gbk)) {
        if (c == '\n') shown += "\\n";
        else if (c == '\r') shown += "\\r";
        else if (c == '\\') shown += "\\\\";
        else if (c == '|') shown += "\\|";
        else shown += c;
    }
    return shown;
}

std::string JoinNumbers(const std::vector<int>& values) {
    std::string text;
    for (int value : values) text += (text.empty() ? "" : ",") + Dec(value);
    return text;
}

struct TextField {
    const char* name;
    std::string (GameEntity::*get)() const;
};
struct IntField {
    const char* name;
    int (GameEntity::*get)() const;
};
struct ListField {
    const char* name;
    const std::vector<int>& (GameEntity::*get)() const;
};

// Every field of a record. A field at its blank value (0, "", an empty list) is left out, so
// a line names only what the data sets, and a value set or cleared shows as a field that comes
// or goes.
constexpr TextField kTextFields[] = {
    {"Name", &GameEntity::GetName},
    {"Description", &GameEntity::GetDescription},
    {"SoundName", &GameEntity::GetSoundName},
    {"MoveSoundName", &GameEntity::GetMoveSoundName},
};
constexpr IntField kIntFields[] = {
    {"Id", &GameEntity::GetId},
    {"ListPosition", &GameEntity::GetListPosition},
    {"KindCode", &GameEntity::GetKindCode},
    {"Rarity", &GameEntity::GetRarity},
    {"DeathCount", &GameEntity::GetDeathCount},
    {"Price", &GameEntity::GetPrice},
    {"MapX", &GameEntity::GetMapX},
    {"MapY", &GameEntity::GetMapY},
    {"Engagement", &GameEntity::GetEngagement},
    {"HitWork", &GameEntity::GetHitWork},
    {"HitValue", &GameEntity::GetHitValue},
    {"TroopRestore", &GameEntity::GetTroopRestore},
    {"ExtraActions", &GameEntity::GetExtraActions},
    {"SoundSlot", &GameEntity::GetSoundSlot},
    {"MoveSoundSlot", &GameEntity::GetMoveSoundSlot},
    {"ShoutSlot", &GameEntity::GetShoutSlot},
    {"RoarSlot", &GameEntity::GetRoarSlot},
    {"YellSlot", &GameEntity::GetYellSlot},
    {"DieSlot", &GameEntity::GetDieSlot},
    {"Fame", &GameEntity::GetFame},
    {"Series", &GameEntity::GetSeries},
    {"Category", &GameEntity::GetCategory},
    {"Command", &GameEntity::GetCommand},
    {"Nemesis", &GameEntity::GetNemesis},
    {"Companion", &GameEntity::GetCompanion},
    {"Hp", &GameEntity::GetHp},
    {"MaxHp", &GameEntity::GetMaxHp},
    {"Learning", &GameEntity::GetLearning},
    {"Force", &GameEntity::GetForce},
    {"GeneralDefence", &GameEntity::GetGeneralDefence},
    {"Strategy", &GameEntity::GetStrategy},
    {"TroopDefence", &GameEntity::GetTroopDefence},
    {"Speed", &GameEntity::GetSpeed},
    {"SuccessRate", &GameEntity::GetSuccessRate},
    {"Loyalty", &GameEntity::GetLoyalty},
    {"Prestige", &GameEntity::GetPrestige},
    {"ArmourPiercing", &GameEntity::GetArmourPiercing},
    {"Status", &GameEntity::GetStatus},
    {"Morale", &GameEntity::GetMorale},
    {"Level", &GameEntity::GetLevel},
    {"Faction", &GameEntity::GetFaction},
    {"Score", &GameEntity::GetScore},
    {"Merit", &GameEntity::GetMerit},
    {"Owner", &GameEntity::GetOwner},
    {"Troops", &GameEntity::GetTroops},
    {"MoveCount", &GameEntity::GetMoveCount},
    {"Area", &GameEntity::GetArea},
    {"Poison", &GameEntity::GetPoison},
    {"Paralysis", &GameEntity::GetParalysis},
    {"Stun", &GameEntity::GetStun},
    {"Confusion", &GameEntity::GetConfusion},
    {"Heal", &GameEntity::GetHeal},
    {"ForceChange", &GameEntity::GetForceChange},
    {"StrategyChange", &GameEntity::GetStrategyChange},
    {"MoveSoundType", &GameEntity::GetMoveSoundType},
    {"SkillRange", &GameEntity::GetSkillRange},
};
constexpr ListField kListFields[] = {
    {"Weapons", &GameEntity::Weapons},
    {"Armours", &GameEntity::Armours},
    {"Skills", &GameEntity::Skills},
    {"KeyItems", &GameEntity::KeyItems},
};

std::string EntityLine(const std::string& table, int id, const GameEntity& record) {
    std::string line = table + " " + Dec(id);
    for (const TextField& field : kTextFields) {
        const std::string value = (record.*field.get)();
        if (!value.empty()) line += std::string(" | ") + field.name + "=" + Shown(value);
    }
    for (const IntField& field : kIntFields) {
        const int value = (record.*field.get)();
        if (value != 0) line += std::string(" | ") + field.name + "=" + Dec(value);
    }
    for (const ListField& field : kListFields) {
        const std::vector<int>& values = (record.*field.get)();
        if (!values.empty()) line += std::string(" | ") + field.name + "=" + JoinNumbers(values);
    }
    return line;
}

void DumpTable(std::ostringstream& out, const std::string& table, const EntityArray& records) {
    out << "# " << table << ": " << records.Count() << "\n";
    for (int id = 1; id <= records.Count(); ++id) out << EntityLine(table, id, records[id]) << "\n";
}

void DumpMapGrid(std::ostringstream& out, const MapGrid& mapGrid) {
    out << "# map: " << mapGrid.Count() << " columns\n";
    for (int x = 1; x <= mapGrid.Count(); ++x) {
        for (int y = 1; y <= mapGrid[x].Count(); ++y) {
            const MapCell& cell = mapGrid[x][y];
            out << "map " << x << "," << y << " | Name=" << Shown(cell.GetName())
                << " | CellId=" << cell.GetCellId() << " | Province=" << cell.GetProvince()
                << " | Toll=" << cell.GetToll() << " | CellValue=" << cell.GetCellValue()
                << " | Defence=" << cell.GetDefence() << " | Owner=" << cell.GetOwner()
                << " | StockCodes=" << JoinNumbers(cell.StockCodes())
                << " | GroundItems=" << JoinNumbers(cell.GroundItems()) << "\n";
        }
    }
}

template <size_t N>
void DumpWords(std::ostringstream& out, const std::string& list, const std::array<const char*, N>& words) {
    out << "# " << list << ": " << N << "\n";
    for (size_t i = 0; i < N; ++i) {
        const std::string word = Shown(words[i]);
        // A blank entry ends its line at the bar: no trailing blank for editors to strip.
        out << list << " " << i + 1 << " |" << (word.empty() ? "" : " " + word) << "\n";
    }
}

void DumpVocabulary(std::ostringstream& out) {
    DumpWords(out, "schoolNames", kSchoolNames);
    DumpWords(out, "emoteSounds", kEmoteSounds);
    DumpWords(out, "emoteTexts", kEmoteTexts);
    DumpWords(out, "factionNames", kFactionNames);
    DumpWords(out, "proclamations", kProclamations);
    DumpWords(out, "weaponClassNames", kWeaponClassNames);
    for (size_t weaponClass = 0; weaponClass < kWeaponPartNames.size(); ++weaponClass)
        DumpWords(out, "weaponPartNames." + Dec(weaponClass + 1), kWeaponPartNames[weaponClass]);
    DumpWords(out, "armourPartNames", kArmourPartNames);
    DumpWords(out, "formNames", kFormNames);
    out << "# lordIds: " << kLordIds.size() << "\n";
    for (size_t i = 0; i < kLordIds.size(); ++i) out << "lordIds " << i + 1 << " | " << kLordIds[i] << "\n";
    DumpWords(out, "provinceNames", kProvinceNames);
    DumpWords(out, "gradeNames", kGradeNames);
    DumpWords(out, "bannedWords", kBannedWords);
}

// The whole dump, as the tables stand after the start-up's set-up.
std::string DumpGameData() {
    World world;
    SetUpGameData(world);
    std::ostringstream out;
    out << "# The game's tables and roster as built at start-up. Written by the test\n"
        << "# GameDataGolden (tests/data/game_data_golden_test.cpp); to write it again after a\n"
        << "# change made on purpose: " << kUpdateVariable
        << "=1 build/tests/data/test_data --gtest_filter='GameDataGolden.*'\n";
    DumpMapGrid(out, world.mapGrid);
    DumpTable(out, "weapon", world.weaponTable);
    DumpTable(out, "armour", world.armourTable);
    DumpTable(out, "move", world.moveTable);
    DumpTable(out, "skill", world.skillTable);
    DumpTable(out, "item", world.itemTable);
    DumpTable(out, "beastAttack", world.beastAttackTable);
    DumpTable(out, "banditKind", world.banditKindTable);
    DumpTable(out, "general", world.roster);
    DumpVocabulary(out);
    return out.str();
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    return lines;
}

bool UpdateAsked() {
    const char* value = std::getenv(kUpdateVariable);
    return value != nullptr && std::string(value) == "1";
}

TEST(GameDataGolden, EveryTableAndGeneralMatchesTheCheckedInDump) {
    const std::string dump = DumpGameData();
    if (UpdateAsked()) {
        std::ofstream file(kGoldenPath, std::ios::binary | std::ios::trunc);
        file << dump;
        file.close();
        ASSERT_TRUE(file.good()) << "could not write " << kGoldenPath;
        std::printf("wrote the game data dump to %s (%zu lines)\n", kGoldenPath, Lines(dump).size());
        return;
    }

    std::ifstream file(kGoldenPath, std::ios::binary);
    ASSERT_TRUE(file.good()) << "no golden file at " << kGoldenPath << "; write it with " << kUpdateVariable
                             << "=1";
    std::ostringstream golden;
    golden << file.rdbuf();

    const std::vector<std::string> expected = Lines(golden.str());
    const std::vector<std::string> actual = Lines(dump);
    int reported = 0;
    const size_t common = std::min(expected.size(), actual.size());
    for (size_t i = 0; i < common && reported < 20; ++i) {
        if (expected[i] == actual[i]) continue;
        ++reported;
        ADD_FAILURE() << "line " << i + 1 << " differs\n  golden: " << expected[i] << "\n  built:  " << actual[i];
    }
    EXPECT_EQ(actual.size(), expected.size()) << "the dump and the golden file differ in length";
    if (HasFailure()) {
        ADD_FAILURE() << "The game data differ from " << kGoldenPath << ". If the change is meant, run the "
                      << "test with " << kUpdateVariable << "=1 and commit the new file.";
    }
}

// The dump must see every kind of change: one value changed in any record moves a line.
TEST(GameDataGolden, DumpShowsASingleChangedValue) {
    GameEntity record;
    record.SetName("甲");
    record.SetMaxHp(60);
    record.InsertWeapon(3);
    const std::string before = EntityLine("general", 7, record);
    // The file is UTF-8 while the literals here are game text.
    EXPECT_EQ(before, GbkToUtf8("general 7 | Name=甲 | MaxHp=60 | Weapons=3"));

    GameEntity changed = record;
    changed.SetMaxHp(61);
    EXPECT_NE(EntityLine("general", 7, changed), before);
    changed = record;
    changed.SetDescription("一行\n两行|");
    EXPECT_EQ(EntityLine("general", 7, changed),
              GbkToUtf8("general 7 | Name=甲 | Description=一行\\n两行\\| | MaxHp=60 | Weapons=3"));
    changed = record;
    changed.InsertSkill(29);
    EXPECT_NE(EntityLine("general", 7, changed), before);
}

}  // namespace
}  // namespace lc
