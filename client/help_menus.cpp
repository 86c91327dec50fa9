#include "client/help_menus.h"

#include <vector>

#include "audio/sound_effects.h"
#include "community/site_pages.h"
#include "core/game.h"
#include "server/beasts.h"

namespace lc {
namespace {

void DeclareFinalStageNow(Game& game) {
    {
        std::lock_guard lock(game.world.worldMutex);
        game.world.serverState.finalStage = 1;
        game.world.beasts.Clear();
    }
    UpdateBeasts(game);
}

void GiveTestPurse(Game& game) {
    PlaySoundEffect(game, "test");
    std::lock_guard lock(game.world.worldMutex);
    World& world = game.world;
    world.profile.SetCommunityPrestige(250);
    world.profile.SetGold(100000);
    world.profile.SetCommunityCoins(10000);
    world.profile.SetScore(100000);
    world.profile.SetStayBonus(25);
    if (!world.ownGenerals.Empty()) {
        GameEntity& first = world.ownGenerals[1];
        first.SetPrestige(first.GetPrestige() + 15);
    }
}

}  // namespace

void OnMenuAskInvitationCode(Game& game) {
    // Drawn among the links that are set, so that a partly filled set never opens nothing.
    std::vector<std::string> links;
    {
        std::lock_guard lock(game.world.worldMutex);
        const GameProfile& profile = game.world.profile;
        for (int i = 1; i <= profile.GetContactLinkCount(); ++i)
            if (!profile.GetContactLinkAt(i).empty()) links.push_back(profile.GetContactLinkAt(i));
    }
    if (links.empty()) {
        RefuseUnset(game, "声弈管理员的联系方式", "contactLink1至contactLink4", "无法索取邀请码");
        return;
    }
    OpenInBrowser(game, links[static_cast<size_t>(game.random.Range(1, static_cast<int>(links.size()))) - 1],
                  "声弈管理员的联系方式");
}

void OnMenuAbout(Game& game) {
    GameProfile profile;
    {
        std::lock_guard lock(game.world.worldMutex);
        profile = game.world.profile;
    }
    profile.ShowAboutText(game.platform.dialogs, game.platform.settings.communitySiteBaseAddress);
}

void OnMenuTestGame(Game& game) {
    bool isServer;
    {
        std::lock_guard lock(game.world.worldMutex);
        isServer = !game.world.serverState.hostName.empty();
    }
    if (isServer) {
        DeclareFinalStageNow(game);
        return;
    }
    const std::string& code = game.platform.settings.testAccessCode;
    // Without a code of its own the command would open to an empty answer.
    if (code.empty()) {
        PlaySoundEffect(game, "ban");
        return;
    }
    const std::optional<std::string> answer = game.platform.dialogs.AskText("输入测试密码", "测试");
    if (answer && *answer == code) GiveTestPurse(game);
}

void OnMenuNewGame(Game&) {}
void OnMenuSaveGameAs(Game&) {}
void OnHotKeyLabelFeedback(Game&) {}

}  // namespace lc
