/*
 * Holds the item rows and their descriptions as constant arrays, copies them into the entity
 * records, and supplies the rules items follow in play: healing amounts, per-battle uses and the
 * tournament reward book. BuildItemTable indexes records 1 to 53 without checking, so the table
 * must already hold that many. An item's uses per battle live in Level and its remaining uses in
 * Troops: RestoreItemUses refills Troops from Level when a battle starts, and SpendItemUse takes
 * one at a time.
 */
#include "data/item_table.h"

#include <algorithm>

#include "data/action_row.h"

namespace lc {
namespace {

// The action columns of an item, and the two that only items carry.
struct ItemRow {
    // The columns that FillAction copies into any action record.
    ActionRow action;
    // Only row 19 pierces armour, and only the books 51 to 53 widen the skill range, by 5, 10 and
    // 15.
    int armourPiercing, skillRange;
};

// name, category, series, nemesis, companion, hit value, rarity, force, strategy,
// requirements, effects, clash sound, travelling sound; armour piercing, skill range.
constexpr ItemRow kItemRows[kItemCount] = {
    {{"金创药", 2, 14, 0, 0, 0, 0, 0, 0, {}, {.heal = 30}, "heal01", "eat1"}, 0, 0},  // 1
    {{"养生丹", 2, 14, 0, 0, 0, 0, 0, 0, {}, {.heal = 40}, "heal02", "eat1"}, 0, 0},  // 2
    {{"护生丹", 2, 14, 0, 0, 0, 0, 0, 0, {}, {.heal = 50}, "heal03", "eat1"}, 0, 0},  // 3
    {{"九花玉露丸", 2, 14, 0, 0, 0, 0, 0, 0, {}, {.heal = 200}, "heal04", "eat1"}, 0, 0},  // 4
    {{"神力丸", 2, 15, 0, 0, 0, 0, 0, 0, {}, {.forceChange = 6}, "heal05", "eat1"}, 0, 0},  // 5
    {{"混元丹", 2, 15, 0, 0, 0, 0, 0, 0, {}, {.forceChange = 11}, "heal06", "eat1"}, 0, 0},  // 6
    {{"高丽参", 2, 15, 0, 0, 0, 0, 0, 0, {}, {.strategyChange = 6}, "heal05", "eat2"}, 0, 0},  // 7
    {{"千年参", 2, 15, 0, 0, 0, 0, 0, 0, {}, {.strategyChange = 11}, "heal06", "eat2"}, 0, 0},  // 8
    {{"战鼓", 2, 15, 0, 0, 0, 0, 0, 0, {}, {.morale = 6}, "heal05", "drum2"}, 0, 0},  // 9
    {{"杏黄旗", 2, 15, 0, 0, 0, 0, 0, 0, {}, {.morale = 11}, "heal06", "flag"}, 0, 0},  // 10
    {{"鼠儿果", 2, 15, 0, 0, 0, 0, 0, 0, {}, {.forceChange = 6, .strategyChange = 6}, "heal07", "eat2"}, 0, 0},  // 11
    {{"太乙果", 2, 15, 0, 0, 0, 0, 0, 0, {}, {.forceChange = 11, .strategyChange = 11}, "heal08", "eat2"}, 0, 0},  // 12
    {{"神奇果", 2, 15, 0, 0, 0, 0, 0, 0, {}, {.forceChange = 6, .strategyChange = 6, .morale = 6}, "heal07", "eat2"}, 0, 0},  // 13
    {{"八仙果", 2, 15, 0, 0, 0, 0, 0, 0, {}, {.forceChange = 11, .strategyChange = 11, .morale = 11}, "heal08", "eat2"}, 0, 0},  // 14
    {{"云丹", 2, 15, 0, 0, 0, 0, 0, 0, {}, {.forceChange = 6, .strategyChange = 6, .heal = 30}, "heal07", "eat1"}, 0, 0},  // 15
    {{"仙豆", 2, 15, 0, 0, 0, 0, 0, 0, {}, {.forceChange = 9, .strategyChange = 9, .heal = 50}, "heal08", "eat2"}, 0, 0},  // 16
    {{"人参果", 2, 15, 0, 0, 0, 0, 0, 0, {}, {.forceChange = 13, .strategyChange = 13, .heal = 999}, "heal09", "eat2"}, 0, 0},  // 17
    {{"毒镖", 1, 7, 0, 0, 15, 0, 25, 0, {}, {.poison = 3}, "swing21", ""}, 0, 0},  // 18
    {{"透骨钉", 1, 7, 0, 0, 15, 0, 30, 0, {}, {}, "swing15", ""}, 1, 0},  // 19
    {{"团牌", 1, 6, 0, 0, 23, 0, 36, 0, {}, {}, "swing34", ""}, 0, 0},  // 20
    {{"赤兔马", 1, 8, 0, 0, 24, 0, 40, 0, {}, {.forceChange = -6}, "swing25", "move2"}, 0, 0},  // 21
    {{"的卢马", 1, 8, 0, 0, 24, 0, 35, 0, {}, {.forceChange = 6, .strategyChange = 6}, "swing25", "move1"}, 0, 0},  // 22
    {{"缠字决法", 1, 9, 0, 0, 21, 0, 18, 0, {}, {.paralysis = 4}, "swing35", ""}, 0, 0},  // 23
    {{"移魂大法", 1, 9, 0, 0, 21, 0, 18, 0, {}, {.stun = 4}, "swing36", ""}, 0, 0},  // 24
    {{"斗转星移", 1, 9, 0, 10, 23, 0, 15, 0, {}, {.paralysis = 2}, "swing37", ""}, 0, 0},  // 25
    {{"乾坤挪移", 1, 9, 0, 11, 23, 0, 15, 0, {}, {.stun = 2}, "swing38", ""}, 0, 0},  // 26
    {{"火弩", 3, 7, 6, 5, 15, 0, 35, 0, {}, {}, "arrow3", "crowd7"}, 0, 0},  // 27
    {{"水龙", 3, 6, 8, 1, 22, 0, 38, 0, {}, {}, "flood1", "crowd3"}, 0, 0},  // 28
    {{"弩骑", 3, 8, 0, 8, 24, 0, 42, 0, {}, {}, "arrow1", "crowd2"}, 0, 0},  // 29
    {{"拐子马", 3, 8, 0, 0, 25, 0, 52, 0, {}, {}, "spear4", "crowd2"}, 0, 0},  // 30
    {{"狮虎队", 3, 8, 7, 0, 24, 0, 44, 0, {}, {.morale = -9}, "beast", "crowd6"}, 0, 0},  // 31
    {{"巨象队", 3, 8, 0, 2, 24, 0, 50, 0, {}, {}, "elephant", "crowd6"}, 0, 0},  // 32
    {{"钩镰枪", 3, 6, 0, 8, 24, 0, 45, 0, {}, {}, "sword2", "crowd1"}, 0, 0},  // 33
    {{"掘子军", 3, 6, 0, 16, 25, 0, 43, 0, {}, {}, "sword2", "digger"}, 0, 0},  // 34
    {{"金火幻炮", 3, 7, 0, 0, 25, 0, 47, 0, {}, {}, "bomb2", "wheel"}, 0, 0},  // 35
    {{"铁浮陀", 3, 7, 0, 0, 25, 0, 54, 0, {}, {.confusion = 2}, "bomb3", "wheel"}, 0, 0},  // 36
    {{"寒冰符", 2, 2, 0, 2, 25, 0, 0, 32, {}, {}, "ice1", "charm"}, 0, 0},  // 37
    {{"冰封符", 2, 2, 0, 2, 25, 0, 0, 38, {}, {.paralysis = 2}, "ice2", "charm"}, 0, 0},  // 38
    {{"毒雾符", 2, 12, 3, 0, 25, 0, 0, 18, {}, {.poison = 5}, "fog1", "charm"}, 0, 0},  // 39
    {{"熔岩符", 2, 3, 0, 4, 25, 0, 0, 43, {}, {}, "rock3", "charm"}, 0, 0},  // 40
    {{"苍灵电符", 2, 5, 0, 1, 24, 0, 0, 48, {}, {}, "lightning3", "charm"}, 0, 0},  // 41
    {{"炸炎符", 2, 1, 0, 3, 25, 0, 0, 46, {}, {}, "bomb4", "charm"}, 0, 0},  // 42
    {{"沙暴符", 2, 4, 0, 2, 25, 0, 0, 40, {}, {}, "wind5", "charm"}, 0, 0},  // 43
    {{"五行阵法", 3, 16, 0, 0, 25, 0, 38, 0, {}, {.stun = 4}, "attack1", "array"}, 0, 0},  // 44
    {{"六合阵法", 3, 16, 0, 0, 25, 0, 44, 0, {}, {.morale = -11}, "attack1", "array"}, 0, 0},  // 45
    {{"七杀阵法", 3, 16, 0, 0, 25, 0, 48, 0, {}, {.confusion = 4}, "attack1", "array"}, 0, 0},  // 46
    {{"罗汉阵法", 3, 16, 0, 0, 25, 0, 50, 0, {}, {.paralysis = 2, .confusion = 2}, "attack1", "array"}, 0, 0},  // 47
    {{"九宫八卦阵法", 3, 16, 0, 1, 25, 0, 46, 0, {}, {.forceChange = -6, .strategyChange = -6}, "attack2", "array"}, 0, 0},  // 48
    {{"天罡北斗阵法", 3, 16, 0, 4, 25, 0, 52, 0, {}, {.forceChange = 6, .morale = 6}, "attack2", "array"}, 0, 0},  // 49
    {{"诛仙阵法", 3, 16, 0, 2, 25, 0, 58, 0, {}, {}, "attack2", "array"}, 0, 0},  // 50
    {{"孟德心书", 2, 12, 0, 0, 0, 0, 0, 10, {}, {}, "impact16", "read"}, 0, 5},  // 51
    {{"孙子兵法", 2, 12, 0, 0, 0, 0, 0, 10, {}, {}, "impact16", "read"}, 0, 10},  // 52
    {{"南华真经", 2, 12, 0, 0, 0, 0, 0, 10, {}, {}, "impact16", "read"}, 0, 15},  // 53
};

// Same order as kItemRows: entry id - 1 belongs to item id, so a row added to one array and not to
// the other shifts every later text onto the wrong item.
constexpr const char* kItemDescriptions[kItemCount] = {
    "相当于小愈合的功效。",  // 1
    "相当于中愈合的功效。",  // 2
    "相当于大愈合的功效。",  // 3
    "相当于妙手回春的功效。",  // 4
    "能在防御状态下提高主将武力。",  // 5
    "能在防御状态下大大提升主将武力。",  // 6
    "能在防御状态下提高主将计策威力。",  // 7
    "能在防御状态下大大提升主将计策威力。",  // 8
    "能在防御状态下提高兵卒士气。",  // 9
    "能在防御状态下大大提升兵卒士气。",  // 10
    "能在防御状态下同时提高主将的武力和计策威力。",  // 11
    "能在防御状态下同时大大提升主将的武力和计策威力。",  // 12
    "能在防御状态下同时提高主将的武力和计策威力以及兵卒士气。",  // 13
    "能在防御状态下同时大大提升主将的武力和计策威力以及兵卒士气。",  // 14
    "能在防御状态下恢复一定体力并提高一定的武力和计策威力。",  // 15
    "能在防御状态下恢复较多体力并大大提高武力和计策威力。",  // 16
    "能在防御状态下恢复全部体力并极大地提高武力和计策威力。",  // 17
    "主将使用，有弓兵效果，可使对方主将中毒。",  // 18
    "主将使用，有弓兵效果，破防。",  // 19
    "主将使用，起到盾牌步兵的效果。",  // 20
    "主将使用，有骑兵效果，并能克制对方武力。",  // 21
    "主将使用，有骑兵效果，且能提高主将武力和计策威力。",  // 22
    "主将使用的轻击招，能缠住敌人，使之陷入麻弊3个回合。",  // 23
    "主将使用的轻击招，能迷惑敌人，使敌人陷入3回合眩晕状态。",  // 24
    "主将使用的轻击招，能克制重击招，并能使敌麻敝1回合。",  // 25
    "主将使用的轻击招，能克制博命击，并能使敌眩晕1回合。",  // 26
    "弓兵使用，具有火系特性并能克制金系计策。",  // 27
    "步兵使用，具有水系特性并能克制火系计策。",  // 28
    "特种骑兵，既能克步兵又能克骑兵。",  // 29
    "骑兵使用，攻击力极高，且不怕弓兵。",  // 30
    "骑兵使用，坐骑都是野兽，能够大大压制敌军士气。",  // 31
    "骑兵使用，坐骑都是巨象，攻击力强，不怕弓兵，且能克制水系计。",  // 32
    "步兵使用，能够反克骑兵。",  // 33
    "特种步兵，不怕骑兵，且能克阵法。",  // 34
    "炮兵攻击，威力很大，属于弓兵类，但是不受步兵克制，炮弹落地后能释放有毒烟雾。",  // 35
    "炮兵攻击，威力极大，属于弓兵类，但是不受步兵克制，且能造成敌军混乱。",  // 36
    "冰系计策，属于水系，但不受土系克制，并且还能克制敌方水系计。",  // 37
    "冰系计策，属于水系，但不受土系克制，能够克制敌方水系计，同时还能使敌主将陷入麻敝。",  // 38
    "主将系计，威力虽小，毒性却较强。",  // 39
    "土系计策，威力大，且能蒸发气流，从而反克木系计。",  // 40
    "金系计策，威力大，且能反克火系计。",  // 41
    "火系计策，不怕水系，且能克制土系。",  // 42
    "木系计策，不怕金系，且能克制水系计。",  // 43
    "阵势圆转浑成，不露丝毫破绽，内含五行生克变化之理，能使敌主将陷入3回合眩晕。",  // 44
    "进退变化均按照五行八卦的方法，六人彼此呼应，轮番进攻，威力不凡。能大大压制敌军士气。",  // 45
    "全称‘天昏地暗七杀大阵’，其特点是诡异、恐怖。能使敌军陷入3回合混乱。",  // 46
    "将敌人团团围住，流动时如行云流水，停下来重如山岳，敌人极难突围。这种阵法如蟒蛇盘成蛇阵，首尾相应，绝无破绽。能同时使敌主将陷入麻敝，敌军陷入混乱。",  // 47
    "此阵将堆堆碎石依九宫八卦方位排列，变化繁多。人被困阵内，只觉四处昏黑如晦，阴气森森，雾气沉沉，不得其门而出。能克制火系计，并能降低敌主将的武力和计策威力。",  // 48
    "可单由七人布阵，也可由九十八人布阵，每七人一组，布成十四个天罡北斗阵，和每七个北斗阵又布成一个大北斗阵一正一奇，相生相克，互为犄角，威力无穷。能克制木系计策，并能提升主将武力和士兵士气。",  // 49
    "当年妲己所布妖阵，曾诛杀各路仙将，威力及大，能克制水系计。",  // 50
    "曹操所著，能提高一定的技能使用范围。",  // 51
    "春秋时期孙子所著，能大幅提高技能使用范围。",  // 52
    "道家圣贤庄子所著，能大大提高技能使用范围。",  // 53
};

}  // namespace

void BuildItemTable(Array1<GameEntity>& itemTable) {
    for (int id = 1; id <= kItemCount; ++id) {
        // The rows are 0-based and the records 1-based, hence id - 1.
        const ItemRow& row = kItemRows[id - 1];
        GameEntity& item = itemTable[id];
        // FillAction writes the shared columns and the description; the two item-only fields
        // follow.
        FillAction(item, row.action, kItemDescriptions[id - 1]);
        item.SetArmourPiercing(row.armourPiercing);
        item.SetSkillRange(row.skillRange);
    }
}

int HealAmount(int healFactor, int strategyModifier, int strategy, int hp, int maxHp) {
    // At or above max HP nothing is healed. This also keeps lacking from going negative, which
    // would give std::clamp a low bound above its high bound.
    if (hp >= maxHp) return 0;
    // Example: heal factor 30, modifier 10 and strategy 80 give (30 + 10) * 80 / 100 = 32. The sum
    // and the product are worked out in 64 bits before the clamp.
    long long amount = (static_cast<long long>(healFactor) + strategyModifier) * strategy / 100;
    long long lacking = static_cast<long long>(maxHp) - hp;
    // Example: hp 90 of max 100 leaves 10 lacking, so the 32 above is cut to 10. A negative
    // modifier larger than the factor gives a negative amount, which becomes 0.
    return static_cast<int>(std::clamp(amount, 0LL, lacking));
}

void RestoreItemUses(Array1<GameEntity>& ownItems) {
    for (int position = 1; position <= ownItems.Count(); ++position) {
        // Each item records its current index in ownItems, rewritten at every restore.
        ownItems[position].SetListPosition(position);
        // Level 0 means no uses per battle: Troops is left as it is, so such an item's uses only
        // go down.
        if (ownItems[position].GetLevel() > 0) ownItems[position].SetTroops(ownItems[position].GetLevel());
    }
}

bool SpendItemUse(GameEntity& ownItem) {
    // A count below 1, negative included, is refused and left unchanged.
    if (ownItem.GetTroops() < 1) return false;
    ownItem.SetTroops(ownItem.GetTroops() - 1);
    return true;
}

int ArenaRewardBook(int wins) {
    // The thresholds are tested from the highest down, so 17 wins yields 53 and not 51; 4 wins
    // yields 0.
    if (wins >= 15) return kBookOfFifteenWins;
    if (wins >= 10) return kBookOfTenWins;
    if (wins >= 5) return kBookOfFiveWins;
    return 0;
}

}  // namespace lc
