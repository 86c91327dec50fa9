#pragma once
// The tournament grounds: the four wilderness corners, each an arena site of one level with
// four arenas, one per kind, and one champion's seat in each (arenaChampions[level][kind]).
#include <string_view>

namespace lc {

inline constexpr int kArenaLevels = 4;
inline constexpr int kArenaKinds = 4;

struct ArenaSite {
    int level;
    int x;
    int y;
    std::string_view levelName;
    std::string_view placeName;
};

// By level 1 to 4.
inline constexpr ArenaSite kArenaSites[kArenaLevels] = {
    {1, 8, 6, "初级", "密林"},
    {2, 8, 1, "中级", "海岛"},
    {3, 1, 1, "高级", "高原"},
    {4, 1, 6, "特级", "沙漠"},
};

// By kind 1 to 4.
inline constexpr std::string_view kArenaKindNames[kArenaKinds] = {"普通", "文官", "武将", "无差别"};

// The site at (x, y), or nullptr when no arena stands there.
constexpr const ArenaSite* ArenaSiteAt(int x, int y) {
    for (const ArenaSite& site : kArenaSites)
        if (site.x == x && site.y == y) return &site;
    return nullptr;
}

constexpr const ArenaSite& ArenaSiteOfLevel(int level) { return kArenaSites[level - 1]; }

// The lowest site level a player of this army power may enter: 1 up to 50, 2 up to 200, 3 up
// to 1000, 4 above. The weak may go up, the strong may not go down.
constexpr int ArmyPowerClass(int armyPower) {
    if (armyPower <= 50) return 1;
    if (armyPower <= 200) return 2;
    if (armyPower <= 1000) return 3;
    return 4;
}

}  // namespace lc
