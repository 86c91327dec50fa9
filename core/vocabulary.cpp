/*
 * Holds the game's fixed word and id tables as constant arrays and copies them into a world's
 * arrays. Each table here starts at index 0. FillVocabulary passes each one through CopyTable,
 * which appends the entries in order. A table's size is part of its type, so adding or removing an
 * entry means changing the count both here and in the header's extern declaration. Only lordIds is
 * numeric, so it is appended to directly instead of going through CopyTable.
 */
#include "core/vocabulary.h"

#include "core/world.h"

namespace lc {

// The order of these names fixes the index each one is read by in the world copy, so reordering
// them shifts every index that picks one.
const std::array<const char*, 16> kSchoolNames = {
    "火系", "水系", "土系", "木系", "金系", "步兵", "弓兵", "骑兵",
    "轻击", "重击", "博命击", "主将系", "工具系", "辅助系", "防御系", "阵法",
};

// Has the same count and copy order as kEmoteTexts below.
const std::array<const char*, 20> kEmoteSounds = {
    "giggle", "laugh", "whistle", "impatient", "angry", "fire", "surprise", "breath", "grunt", "hurt",
    "bq_1",   "bq_2",  "bq_3",    "bq_4",      "bq_5",  "bq_6", "bq_7",     "bq_8",   "bq_9",  "bq_10",
};

const std::array<const char*, 20> kEmoteTexts = {
    "冷笑不止。",
    "咧嘴大笑。",
    "咪眼斜视，吹起口哨来。",
    "不耐烦地哼了一声。",
    "咬着牙怒目而视。",
    "哇哇暴叫！",
    "惊讶地上下打量了一番。",
    "呼呼喘着粗气。",
    "按住胸口，满头是汗。",
    "哼出声来，似乎是伤痛难忍。",
    "正中下怀，在下正有此意！",
    "呀呀呸！休想！",
    "随便你吧，在下来者不惧。",
    "我有急事要走，改日再来大战三百回合！",
    "你我棋逢对手，势均力敌，再战下去必定两败俱伤，不如双方罢兵，以后井水不犯河水，将来你我各据一方，共同称霸天下，岂不美哉！",
    "就你这两下子，哪里是我对手？！本座有好生之德，不杀尔等狗命，还不快快逃命去罢！",
    "小人不知天高地厚，螳臂挡车，多有冒犯，还望大人不计小人过，饶了小人，将来 必当涌泉相报！",
    "既然你苦苦相逼 ，莫怪我翻脸无情，我誓将尔等诛灭荡平，永无翻身之日！",
    "我不想活了，杀了我吧，杀了我吧！！",
    "无语……",
};

const std::array<const char*, 11> kFactionNames = {
    "北魏", "西蜀", "东吴", "群雄", "边塞", "西晋", "山野", "东汉", "西汉", "西楚", "野兽",
};

// Five texts copied whole; their order fixes each one's index.
const std::array<const char*, 5> kProclamations = {
    "风起云涌，现在这里厥起的强者尚且不多，大家还不快快邀请你的朋友也来加入战团！？",
    "烽烟突变，服务器即将重启，请大家做好思想准备！",
    "天色不早，众位统帅不妨收兵还朝，待明日再来一决雌雄吧！",
    "风萧萧兮易水寒，将士一去兮不复返。三国战场已接近尾声，各位雄主，不妨进行最后的大决战吧！",
    "江山如此多娇，引无数英雄尽折腰！昔卧龙凤雏，不擅枪刀；上将五虎，稍逊文韬；一代英豪，奉先周郎，金戈铁马却早夭！俱往矣，数风流人物，还看明朝……各位霸主，本次列城烽烟即将告终，请你们准备罢兵，并可上报战绩至声弈网，我们下次再会！",
};

// Ten class names, but only seven classes have part names in kWeaponPartNames below.
const std::array<const char*, 10> kWeaponClassNames = {
    "剑类", "刀类", "枪矛类", "叉戟类", "斧类", "锤类", "扇类", "棒杖类", "鞭类", "远程类",
};

// Row k-1 holds the five part names of weapon class k; FillVocabulary makes that one-step shift
// when it copies.
const std::array<std::array<const char*, 5>, 7> kWeaponPartNames = {{
    {"剑尖", "剑锋", "剑柄", "剑格", "剑穗"},
    {"刀锋", "刀背", "护手", "刀柄", "刀环"},
    {"枪尖", "枪锋", "枪缨", "枪柄", "枪纂"},
    {"戟尖", "戟锋", "月牙", "戟柄", "戟纂"},
    {"斧刃", "斧刺", "斧柄", "斧背", "斧纂"},
    {"锤楞", "锤头", "锤柄", "锤纂", "锤面"},
    {"扇骨", "扇面", "扇柄", "扇穗", "扇轴"},
}};

const std::array<const char*, 9> kArmourPartNames = {
    "辟甲", "腿甲", "盔帽", "肩甲", "胸甲", "背甲", "护腰", "护膝", "护肘",
};

// By weapon form code (product of the form primes) and armour kind (11-13); the rest are empty.
const std::array<const char*, 21> kFormNames = {
    "",         "短兵刃",   "长兵刃",   "",         "轻兵刃",   "",         "重兵刃",
    "",         "",         "轻短兵刃", "甲胄类",   "重铠类",   "软甲类",   "重短兵刃",
    "轻长兵刃", "",         "",         "",         "",         "",         "重长兵刃",
};

// Ids, not text, so FillVocabulary appends them one by one rather than using CopyTable.
const std::array<int, 44> kLordIds = {
    14,  167, 251, 175, 70,  330, 331, 168, 237, 344, 196, 180, 54, 228, 92,  257, 177, 247, 242, 21, 169, 23,
    250, 253, 17,  20,  19,  244, 239, 176, 339, 63,  145, 2,   349, 262, 115, 348, 203, 357, 111, 90, 404, 35,
};

const std::array<const char*, 13> kProvinceNames = {
    "凉州", "并州", "幽州", "司州", "冀州", "兖州", "青州", "益州", "豫州", "荆州", "徐州", "扬州", "荒野",
};

// Entry 0 is empty, so the named grades start at the second entry.
const std::array<const char*, 8> kGradeNames = {
    "", "奥义", "大奥义", "烽烟奥义", "必杀奥义", "绝对奥义", "终极奥义", "最终奥义",
};

const std::array<const char*, 31> kBannedWords = {
    "你妈", "她妈", "他妈", "它妈", "我操", "傻b",  "操你", "共产党", "他娘", "妈b",  "妈逼",
    "老不死", "龟头", "卵",  "妈的", "婊子", "狗娘", "我日", "狗日",   "阴道", "阴茎", "日你",
    "你奶", "他奶", "屌",   "屄",   "强奸", "奸了", "奸死", "轮奸",   "驴日",
};

namespace {

// Works for a table of any size N. The array it returns holds the entries in the table's order.
template <size_t N>
TextArray CopyTable(const std::array<const char*, N>& table) {
    TextArray result;
    for (const char* text : table) result.Append(text);
    return result;
}

}  // namespace

// Takes no lock itself; under the world's rule, a caller on a shared world holds worldMutex.
void FillVocabulary(World& world) {
    world.schoolNames = CopyTable(kSchoolNames);
    world.emoteSounds = CopyTable(kEmoteSounds);
    world.emoteTexts = CopyTable(kEmoteTexts);
    world.factionNames = CopyTable(kFactionNames);
    world.proclamations = CopyTable(kProclamations);
    world.weaponClassNames = CopyTable(kWeaponClassNames);
    // weaponPartNames is built with room for ten classes, and only classes 1 to 7 are filled here.
    // For example, class 1 takes row kWeaponPartNames[0].
    for (int weaponClass = 1; weaponClass <= 7; ++weaponClass)
        world.weaponPartNames[weaponClass].names = CopyTable(kWeaponPartNames[weaponClass - 1]);
    world.armourPartNames = CopyTable(kArmourPartNames);
    world.formNames = CopyTable(kFormNames);
    // The text arrays are replaced whole by assignment, but lordIds is appended to in place. It is
    // cleared first so that a second fill doesn't leave 88 ids.
    world.lordIds.Clear();
    for (int id : kLordIds) world.lordIds.Append(id);
    world.provinceNames = CopyTable(kProvinceNames);
    world.gradeNames = CopyTable(kGradeNames);
    world.bannedWords = CopyTable(kBannedWords);
}

}  // namespace lc
