#include "app/fill_game_info.h"

#include "core/game.h"
#include "core/vocabulary.h"

namespace lc {

void FillGameInfo(Game& game) {
    const Settings& settings = game.platform.settings;
    World& world = game.world;
    GameProfile& profile = world.profile;
    profile.SetTitle("列城烽烟");
    profile.SetVersion("(V1.82");
    profile.SetFirstGeneralId(1);
    profile.SetGeneralPoolSize(443);
    profile.SetAuthor(settings.author);
    profile.SetRightsNotice(settings.rightsNotice);
    profile.SetContact(settings.contact);
    profile.ResizeContactLinks(4);
    for (int i = 1; i <= 4; ++i) profile.SetContactLinkAt(settings.contactLinks[i - 1], i);

    game.platform.window.SetCaption(profile.GetTitle() + profile.GetVersion());

    FillVocabulary(world);

    world.comboTracker.InsertKeyItem(0, 0);
    world.comboTracker.ResizeKeyItems(1, false);
}

}  // namespace lc
