#include "community/member_rewards.h"

#include <algorithm>

#include "audio/sound_effects.h"
#include "community/site_pages.h"
#include "core/game.h"
#include "platform/text.h"
#include "roster/general_table.h"

namespace lc {
namespace {

constexpr const char* kClaimMenu = "获取声弈币和威望(&R)";

// A count of the site's is never below 0, whatever the page says.
int NumberAfter(std::string_view page, std::string_view marker) {
    return std::max(0, ReadNumber(GbkBetween(page, marker, "</li>").value_or("")));
}

// Applies a claim to the world and returns the display text; the caller holds the lock.
std::string ApplyClaim(World& world, const MemberProfile& member, bool& chatOpens) {
    GameProfile& profile = world.profile;
    const int coins = member.coins, prestige = member.prestige;
    profile.SetCommunityCoins(coins);
    profile.SetCommunityPrestige(prestige);
    std::string text = world.localPlayer.nickname + "在声弈网上共有" + Dec(coins) + "枚声弈币和" + Dec(prestige) + "点威望。";
    chatOpens = prestige > 0;
    if (chatOpens)
        text += "\r\n你有权在游戏中发言，按TAB键可以切到文字编辑框，输入内容后回车发送，按F6查看公屏聊天记录。";
    const long long doubled = 2LL * prestige;
    const int score = profile.GetScore();
    if (doubled > score && score < 500) {
        const int newScore = prestige > 250 ? 500 : static_cast<int>(doubled);
        profile.SetScore(newScore);
        text += "\r\n由于你在声弈网有一定的威望，因此获得了额外的" + Dec(newScore) + "点分数！";
    }
    if (prestige >= 10) {
        const int bonus = prestige >= 250 ? 25 : prestige / 10;
        profile.SetStayBonus(bonus);
        text += "\r\n并且您在地图间移动的速度缩减到" + Dec(30 - bonus) + "秒！";
        text += "\r\n";
        const int raise = prestige > 150 ? 15 : prestige / 10;
        for (GameEntity& general : world.ownGenerals) {
            if (!IsLordInPlay(general)) continue;
            general.SetPrestige(std::min(100, general.GetPrestige() + raise));
            text += general.GetName() + "的威望提升到" + Dec(general.GetPrestige()) + "，";
        }
    }
    text += "\r\n凭声弈币可以购买游戏道具，并且请放心，您在声弈网上的声弈币是不会减少的！";
    return text;
}

}  // namespace

std::optional<MemberProfile> ParseMemberProfile(std::string_view page) {
    if (GbkFind(page, "的个人资料") == 0) return std::nullopt;
    MemberProfile member;
    member.name = GbkBetween(page, "<title> ", "的个人资料").value_or("");
    member.coins = NumberAfter(page, "<li><em>声弈币</em>");
    member.prestige = NumberAfter(page, "<li><em>威望</em>");
    return member;
}

namespace {

enum class ClaimRefusal { None, InBattle, NotLoggedIn };

ClaimRefusal CannotClaim(Game& game) {
    std::lock_guard lock(game.world.worldMutex);
    const PlayerRecord& me = game.world.localPlayer;
    if (me.state == 1 || me.state == 5) return ClaimRefusal::InBattle;
    if (me.nickname.empty() || me.serverAddress.empty()) return ClaimRefusal::NotLoggedIn;
    return ClaimRefusal::None;
}

// Refusals 1 and 2; true when the claim may go on.
bool MayClaim(Game& game) {
    const ClaimRefusal refusal = CannotClaim(game);
    if (refusal == ClaimRefusal::None) return true;
    PlaySoundEffect(game, "ban");
    if (refusal == ClaimRefusal::NotLoggedIn) game.platform.dialogs.ShowMessage("请先登录游戏服务器后再领取声弈奖励。");
    return false;
}

// The profile page has arrived, or the site did not answer.
void ClaimFromPage(Game& game, const HttpPage& fetched) {
    // A battle may have begun while the page loaded; the claim waits for its end.
    if (!MayClaim(game)) return;
    if (!fetched.answered) {
        RefuseUnreachableSite(game, "无法领取声弈币和威望");
        return;
    }
    const std::string& page = fetched.body;
    std::string nickname;
    {
        std::lock_guard lock(game.world.worldMutex);
        nickname = game.world.localPlayer.nickname;
    }
    const std::optional<MemberProfile> member = ParseMemberProfile(page);
    if (!member) {
        RefuseOnSite(game, "请先登录声弈网，并选 中自动登录，然后才能领取声弈奖励！\r\n如您不是声弈会员，还不快快注册？！\r\n声弈网：" +
                         HostOfAddress(game.platform.settings.communitySiteBaseAddress));
        return;
    }
    if (member->name != nickname) {
        RefuseOnSite(game, "没有在声弈网的会员中找到" + nickname +
                         "这个昵称，无法获取声弈奖品！\r\n如果您还没有登录声弈网，请登录后再领取威望和声弈币吧！");
        return;
    }
    PlaySoundEffect(game, "check");
    bool chatOpens = false;
    std::string text;
    {
        std::lock_guard lock(game.world.worldMutex);
        text = ApplyClaim(game.world, *member, chatOpens);
    }
    WindowModel& window = game.platform.window;
    if (chatOpens) window.SetEnabled(Control::InputBox, true);
    window.SetText(Control::DisplayBox, text);
    window.SetEnabled(Control::DisplayBox, true);
    window.SetFocus(Control::DisplayBox);
    window.SetMenuEnabled(kClaimMenu, false);
}

}  // namespace

void OnMenuClaimSiteRewards(Game& game) {
    if (!MayClaim(game)) return;
    if (game.platform.settings.communitySiteBaseAddress.empty()) {
        RefuseWithoutSite(game, "无法领取声弈币和威望");
        return;
    }
    // One claim at a time: a second one would add the bonuses twice.
    if (!FetchSitePage(game, "home.php?mod=space", [&game](const HttpPage& page) { ClaimFromPage(game, page); }, true))
        PlaySoundEffect(game, "busy");
}

}  // namespace lc
