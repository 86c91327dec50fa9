#include "client/action_equipment_views.h"

#include "shell/show_in_display_box.h"
#include "shell/vocabulary_text.h"
#include "core/game.h"
#include "core/list_mode.h"
#include "data/table_lookup.h"
#include "platform/text.h"

namespace lc {
namespace {

constexpr const char* kCategoryNames[] = {"单挑类", "计策类", "用兵类", "特殊类"};

std::string CategoryName(int category) {
    return category >= 1 && category <= 4 ? kCategoryNames[category - 1] : "";
}

// Changes and conditions are stored one above what they mean: a stored 1 means 0.
void AddRaiseOrLower(std::string& line, int v, const char* raise, const char* lower) {
    if (v > 0) line += raise + Dec(v - 1LL) + "，";
    if (v < 0 && lower) line += lower + Dec(-static_cast<long long>(v) - 1) + "，";
}

void AddIfPositive(std::string& line, int v, const char* label) {
    if (v > 0) line += label + Dec(v) + "，";
}

std::string ActionText(const World& world, const GameEntity& a) {
    std::string text = a.GetName() + "：\r\n" + a.GetDescription() + "\r\n";
    text += "类别：" + CategoryName(a.GetCategory()) + "，系别：" + WordAt(world.schoolNames, a.GetSeries()) + "，\r\n";
    std::string effects;
    AddIfPositive(effects, a.GetForce(), "伤害：");
    AddIfPositive(effects, a.GetStrategy(), "伤害：");
    AddIfPositive(effects, a.GetHeal(), "最多恢复体力：");
    AddRaiseOrLower(effects, a.GetForceChange(), "加武力：", "压制武力：");
    AddRaiseOrLower(effects, a.GetStrategyChange(), "加计策威力：", "压制计策威力：");
    AddRaiseOrLower(effects, a.GetMorale(), "加士气：", "压制士气：");
    AddRaiseOrLower(effects, a.GetParalysis(), "麻弊：", nullptr);
    AddRaiseOrLower(effects, a.GetStun(), "眩晕：", nullptr);
    AddRaiseOrLower(effects, a.GetConfusion(), "混乱：", nullptr);
    AddIfPositive(effects, a.GetArea(), "影响范围：");
    std::string needs;
    AddIfPositive(needs, a.GetMaxHp(), "需要体力：");
    AddIfPositive(needs, a.GetLearning(), "需要学识：");
    AddIfPositive(needs, a.GetCommand(), "需要武力：");
    AddIfPositive(needs, a.GetSpeed(), "需要速度:");
    AddIfPositive(needs, a.GetPrestige(), "需要威望:");
    AddIfPositive(needs, a.GetSuccessRate(), "成功率:");
    return text + effects + "\r\n" + needs + "\r\n";
}

}  // namespace

void ShowActionDetails(Game& game, int n) {
    std::string text;
    {
        std::lock_guard lock(game.world.worldMutex);
        const World& world = game.world;
        const EntityArray& source = world.listMode == ListMode::CoinShop ? world.itemTable : world.ownActionMenu;
        const GameEntity* record = FindById(source, n);
        if (!record) return;
        text = ActionText(world, record->Clone());
    }
    ShowInDisplayBox(game, text);
}

void ShowEquipmentDetails(Game& game, int code) {
    const int kind = code / 1000 * 1000;
    const int id = code % 1000;
    std::string text;
    {
        std::lock_guard lock(game.world.worldMutex);
        const World& world = game.world;
        if (kind == 1000) {
            const GameEntity* w = FindById(world.weaponTable, id);
            if (!w) return;
            text = w->GetName() + "，：\r\n" + w->GetDescription() + "\r\n" + WordAt(world.weaponClassNames, w->GetCategory()) +
                   WordAt(world.formNames, w->GetSeries()) + "，等级" + Dec(w->GetLevel()) + "，\r\n" + "武力+" +
                   Dec(w->GetForce()) + "，计策威力+" + Dec(w->GetStrategy()) + "，";
        } else if (kind == 2000) {
            const GameEntity* a = FindById(world.armourTable, id);
            if (!a) return;
            text = a->GetName() + "：\r\n" + a->GetDescription() + "\r\n" + WordAt(world.formNames, a->GetSeries()) +
                   "，等级" + Dec(a->GetLevel()) + "，\r\n" + "防御主将攻击：" + Dec(a->GetGeneralDefence()) +
                   "，防御士兵攻击：" + Dec(a->GetTroopDefence()) + "。";
        } else {
            return;
        }
    }
    ShowInDisplayBox(game, text);
}

}  // namespace lc
