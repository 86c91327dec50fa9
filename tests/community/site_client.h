#pragma once
// A player's instance with its tables built, logged in to a game server as player 3, and a
// community site on loopback: pages a test sets, or a folder served as a static web server does.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/game.h"
#include "core/vocabulary.h"
#include "app/set_up_game_data.h"
#include "platform/headless_platform.h"
#include "support/event_loop.h"
#include "support/http_test_server.h"
#include "support/temp_folder.h"

namespace lc::testing {

struct SiteOptions {
    std::string nickname;
    std::string memberCookie;
    std::string webShopAddress;
    std::filesystem::path folder;  // served for the pages not set; empty: none
    bool withSite = true;          // false: communitySiteAddress is left empty
};

class SiteClient : public ::testing::Test {
protected:
    explicit SiteClient(const SiteOptions& options) : headless(folder.Path(), SettingsFor(options)), game(headless.platform) {
        World& world = game.world;
        world.profile.SetTitle("列城烽烟");
        FillVocabulary(world);
        SetUpGameData(world);
        world.localPlayer.nickname = options.nickname;
        world.localPlayer.serverAddress = "127.0.0.1";
        world.localPlayer.playerId = 3;
    }
    // Runs the loop until every page asked for has come and been handled.
    void Settle() { ASSERT_TRUE(RunUntil([&] { return game.pages.Idle(); })); }
    std::string Display() { return headless.window.Text(Control::DisplayBox); }
    std::string LastSound() { return headless.audio.effects.empty() ? "" : headless.audio.effects.back().stem().string(); }
    std::vector<std::string> ListTexts() {
        std::vector<std::string> texts;
        for (const ListItem& item : headless.window.State(Control::SelectionList).items) texts.push_back(item.text);
        return texts;
    }

    HttpTestServer site;
    TempFolder folder;
    HeadlessPlatform headless;
    Game game;

private:
    Settings SettingsFor(const SiteOptions& options) {
        if (!options.folder.empty()) site.ServeFolder(options.folder);
        Settings settings;
        if (options.withSite) settings.communitySiteBaseAddress = site.BaseAddress();
        settings.memberCookie = options.memberCookie;
        settings.webShopAddress = options.webShopAddress;
        return settings;
    }
};

}  // namespace lc::testing
