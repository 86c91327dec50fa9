#include "community/leaderboard_report.h"

#include "audio/sound_effects.h"
#include "community/site_pages.h"
#include "core/game.h"
#include "platform/text.h"
#include "roster/general_table.h"

namespace lc {

unsigned ReportCheckNumber(std::string_view reportBody) {
    // FNV-1a over the report's bytes, kept to eight decimal digits.
    uint32_t hash = 2166136261u;
    for (unsigned char byte : reportBody) hash = (hash ^ byte) * 16777619u;
    return hash % 100000000u;
}

ReportOutcome BuildLeaderboardReport(const WorldState& world) {
    const PlayerRecord& me = world.localPlayer;
    const GameProfile& profile = world.profile;
    const int generals = world.ownGenerals.Count();
    std::vector<const MapCell*> cities;
    for (int x = 1; x <= world.mapGrid.Count(); ++x)
        for (int y = 1; y <= world.mapGrid[x].Count(); ++y)
            if (world.mapGrid[x][y].GetOwner() == me.playerId && me.playerId > 0) cities.push_back(&world.mapGrid[x][y]);
    if (profile.GetScore() < 1000) return {{}, "你的得分太少了，还是别拿出来显摆了吧～"};
    if (generals < 10) return {{}, "你手下的将士不多，还是低调点，免得招来杀生之祸～"};
    if (cities.empty()) return {{}, "你尚无一块立锥之地，何以称雄" + profile.GetTitle() + "榜？！"};

    const std::string& nick = me.nickname;
    std::string text = "列城烽烟人物" + nick + "，得分：" + Dec(profile.GetScore()) + "，黄金：" + Dec(profile.GetGold()) +
                       "两。\r\n手下云集了" + Dec(generals) + "名将士：";
    const GameEntity* lord = nullptr;
    for (const GameEntity& general : world.ownGenerals) {
        text += general.GetName() + "，";
        if (!lord && IsLordInPlay(general)) lord = &general;
    }
    int sameFaction = 0;
    if (lord)
        for (const GameEntity& general : world.ownGenerals) sameFaction += general.GetFaction() == lord->GetFaction();
    const int faction = lord ? lord->GetFaction() : 0;
    if (lord && sameFaction > generals / 2 && world.factionNames.Contains(faction))
        text += "\r\n" + nick + "立" + lord->GetName() + "为王，建立了" + world.factionNames[faction] + "帝国！\r\n";
    else
        text += "\r\n";
    text += "共占领了" + Dec(static_cast<int>(cities.size())) + "座城池：\r\n";
    bool oneProvince = cities.size() >= 2;
    for (const MapCell* city : cities) {
        text += city->GetName() + "，";
        oneProvince = oneProvince && city->GetProvince() == cities.front()->GetProvince();
    }
    const int province = cities.front()->GetProvince();
    if (oneProvince && world.provinceNames.Contains(province))
        text += "\r\n" + nick + "在" + world.provinceNames[province] + "称霸一方！\r\n";
    else
        text += "\r\n";
    text += "\r\n烽烟识别码：" + Dec(ReportCheckNumber(text)) + "。";
    return {text, {}};
}

void OnMenuReportResults(Game& game) {
    ReportOutcome outcome;
    bool refused, inBattle;
    {
        std::lock_guard lock(game.world.worldMutex);
        const PlayerRecord& me = game.world.localPlayer;
        inBattle = me.state == 1 || me.state == 5;
        refused = inBattle || me.nickname.empty();
        if (!refused) outcome = BuildLeaderboardReport(game.world);
    }
    WindowModel& window = game.platform.window;
    if (refused) {
        // In a battle the player knows why; before joining he is told.
        if (inBattle)
            PlaySoundEffect(game, "ban");
        else
            RefuseOnSite(game, "你还没有进入游戏，还没有战绩可以上报。");
        return;
    }
    if (!outcome.refusal.empty()) {
        window.SetText(Control::DisplayBox, outcome.refusal);
        window.SetFocus(Control::DisplayBox);
        PlaySoundEffect(game, "no");
        return;
    }
    game.platform.clipboard.SetText(outcome.report);
    const DialogButton answer = game.platform.dialogs.AskYesNoCancel(
        "本次战绩已复制到剪贴板，如您已是声弈网会员，请点‘是’按钮直接进入烽烟榜页面进行跟贴。\r\n打开页面后您可以按几次ALT+Z跳转到可编辑文字处，按CTRL+V贴出本次战绩，然后TAB一下再点击‘发表回复’即可！\r\n声弈管理组会根据大家上报的战绩，不定期地对表现出众的玩家给予各种奖励哦～\r\n如果您还没有自己的声弈网帐号，还不快快注册！？点击‘否’按钮进入声弈网首页，如须邀请码请联系声弈管理员，谢谢您的参与！",
        "", DialogButton::Yes);
    const Settings& settings = game.platform.settings;
    if (answer == DialogButton::Yes)
        OpenSitePage(game, SitePageAddress(settings, "forum.php?mod=viewthread&tid=277&extra=page%3D1"), "烽烟榜页面",
                     "无法打开烽烟榜页面");
    else if (answer == DialogButton::No)
        OpenSitePage(game, settings.communitySiteBaseAddress, "声弈网首页", "无法打开声弈网首页");
}

}  // namespace lc
