/*
 * Holds the 30 beast attacks as constant rows and hands them, with a parallel description array,
 * to FillActionTable. Attacks 1-11 carry a force value and no strategy, stratagems 12-21 the
 * reverse, and troop attacks 22-30 a force value again. Stratagem series 1 to 4 each name the next
 * series as nemesis, and 5 names 1. By the Counters rule, 喷水 (series 2) therefore counters 吐火
 * (nemesis 2). Among the troop series, 8 counters 6, 6 counters 7, and 7 counters 8.
 */
#include "data/beast_attack_table.h"

#include "data/action_row.h"

namespace lc {
namespace {

// name, category, series, nemesis, companion, hit value, rarity, force, strategy,
// requirements, effects, clash sound, travelling sound.
constexpr ActionRow kBeastAttackRows[kBeastAttackCount] = {
    {"普通攻击", 1, 10, 0, 0, 23, 0, 28, 0, {}, {}, "swing0", ""},  // 1
    {"轻啮", 1, 9, 0, 0, 23, 0, 24, 0, {}, {}, "bite1", ""},  // 2
    {"轻噬", 1, 9, 0, 0, 23, 0, 32, 0, {}, {}, "bite2", ""},  // 3
    {"百爪挠心", 1, 9, 0, 10, 24, 0, 35, 0, {.faction = 5}, {}, "claw1", ""},  // 4
    {"扑击", 1, 10, 0, 0, 24, 0, 40, 0, {}, {}, "punch1", ""},  // 5
    {"猛 咬", 1, 10, 0, 0, 24, 0, 45, 0, {}, {}, "bite3", ""},  // 6
    {"兽角突刺", 1, 10, 0, 11, 24, 0, 38, 0, {.faction = 3}, {}, "punch2", ""},  // 7
    {"巨齿獠牙", 1, 10, 0, 9, 24, 0, 48, 0, {.faction = 2}, {}, "bite4", ""},  // 8
    {"舍身扑", 1, 11, 0, 0, 25, 0, 52, 0, {}, {}, "punch3", ""},  // 9
    {"断骨锉", 1, 11, 0, 0, 25, 0, 60, 0, {.maxHp = 100}, {}, "bite5", ""},  // 10
    {"横冲直撞", 1, 11, 0, 10, 25, 0, 55, 0, {.faction = 7}, {}, "punch4", ""},  // 11
    {"吐火", 2, 1, 2, 0, 25, 0, 0, 30, {}, {}, "blame1", "fire1"},  // 12
    {"烈火息", 2, 1, 2, 0, 25, 0, 0, 45, {.learning = 60}, {}, "blame2", "fire2"},  // 13
    {"喷水", 2, 2, 3, 0, 25, 0, 0, 35, {}, {}, "flood1", "water1"},  // 14
    {"浊水龙", 2, 2, 3, 0, 25, 0, 0, 50, {.learning = 65}, {}, "flood2", "water2"},  // 15
    {"喷沙", 2, 3, 4, 0, 25, 0, 0, 40, {}, {}, "rockfall1", "sand1"},  // 16
    {"地刺裂", 2, 3, 4, 0, 25, 0, 0, 55, {.learning = 70}, {}, "rockfall2", "rock2"},  // 17
    {"鼓风", 2, 4, 5, 0, 25, 0, 0, 45, {}, {}, "blow1", "wind1"},  // 18
    {"腥风血雨", 2, 4, 5, 0, 25, 0, 0, 60, {.learning = 80}, {}, "blow2", "wind2"},  // 19
    {"霹雳怒吼", 2, 5, 1, 0, 25, 0, 0, 50, {}, {}, "roar1", "thunder1"},  // 20
    {"兽王之威", 2, 12, 0, 0, 25, 0, 0, 30, {.learning = 70, .speed = 90}, {}, "roar2", "cast4"},  // 21
    {"象龟", 3, 6, 8, 0, 24, 0, 28, 0, {}, {}, "chew1", "crowd9"},  // 22
    {"地甲兽", 3, 6, 8, 0, 24, 0, 40, 0, {}, {}, "chew1", "crowd9"},  // 23
    {"兵蜂群", 3, 7, 6, 0, 15, 0, 32, 0, {}, {}, "arrow1", "bee"},  // 24
    {"巨毫猪", 3, 7, 6, 0, 15, 0, 48, 0, {}, {}, "arrow2", "crowd9"},  // 25
    {"野犀牛", 3, 8, 7, 0, 25, 0, 45, 0, {}, {}, "cows", "crowd10"},  // 26
    {"狮虎队", 3, 8, 7, 0, 25, 0, 52, 0, {}, {.forceChange = -7}, "beast", "crowd6"},  // 27
    {"巨象群", 3, 8, 0, 0, 25, 0, 56, 0, {.command = 97}, {}, "elephant", "crowd11"},  // 28
    {"百禽阵", 3, 16, 0, 0, 25, 0, 48, 0, {}, {.forceChange = 5, .strategyChange = 5}, "birds", "flap"},  // 29
    {"百兽阵", 3, 16, 0, 0, 25, 0, 58, 0, {.command = 99}, {.forceChange = 5, .morale = 5}, "beasts", "array3"},  // 30
};

// Attack 30 has no description of its own.
constexpr const char* kBeastAttackDescriptions[kBeastAttackCount] = {
    "最普通的野兽攻击。",  // 1
    "野兽轻击。",  // 2
    "野兽轻击。",  // 3
    "野兽轻击。",  // 4
    "野兽重击。",  // 5
    "野兽重击。",  // 6
    "野兽重击。",  // 7
    "野兽重击。",  // 8
    "野兽博命击。",  // 9
    "野兽博命击。",  // 10
    "野兽博命击。",  // 11
    "野兽火攻。",  // 12
    "野兽火攻。",  // 13
    "野兽水攻。",  // 14
    "野兽水攻。",  // 15
    "野兽土攻。",  // 16
    "野兽土攻。",  // 17
    "野兽木攻。",  // 18
    "野兽木攻。",  // 19
    "野兽金攻",  // 20
    "野兽主将系。",  // 21
    "野兽步兵。",  // 22
    "野兽步兵。",  // 23
    "野兽弓兵",  // 24
    "野兽弓兵",  // 25
    "野兽骑兵。",  // 26
    "野兽骑兵。",  // 27
    "野兽骑兵。",  // 28
    "野兽阵法",  // 29
    "",  // 30
};

}  // namespace

void BuildBeastAttackTable(Array1<GameEntity>& beastAttackTable) {
    // Series 9 rows (2-4) are light attacks, which halve the damage their user then takes, and
    // series 11 rows (9-11) are all-out attacks, which double it. In the effects column, 狮虎队's
    // ForceChange of -7 lowers the opponent's force modifier to -7 when it is higher. The positive
    // values of rows 29 and 30 raise the user's own modifiers. Twelve rows name requirements and
    // three name effects; the rest take ActionRow's defaults through empty braces.
    FillActionTable(beastAttackTable, kBeastAttackRows, kBeastAttackDescriptions, kBeastAttackCount);
}

}  // namespace lc
