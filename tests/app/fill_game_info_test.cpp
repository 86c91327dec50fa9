#include <gtest/gtest.h>

#include "core/game.h"
#include "app/fill_game_info.h"
#include "platform/headless_platform.h"
#include "support/temp_folder.h"

namespace lc {
namespace {

// Without a settings file the about box names the author and the rights once, each after its
// own label.
TEST(FillGameInfo, DefaultAboutBoxShowsEachLabelOnce) {
    testing::TempFolder folder;
    HeadlessPlatform headless(folder.Path(), LoadSettings(folder / "settings.ini"));
    Game game(headless.platform);
    FillGameInfo(game);
    const std::string about = game.world.profile.AboutText("");
    EXPECT_NE(about.find("\r\n作者：列城烽烟开发组\r\n版权所有：2026-2027 列城烽烟开发组"), std::string::npos) << about;
    EXPECT_EQ(about.find("作者：作者："), std::string::npos);
    EXPECT_EQ(about.find("版权所有：版权所有"), std::string::npos);
}

TEST(FillGameInfo, ProfileCaptionAndVocabulary) {
    Settings settings;
    settings.author = "作者：某";
    settings.contactLinks = {"a", "b", "c", "d"};
    HeadlessPlatform headless("/tmp", settings);
    Game game(headless.platform);
    FillGameInfo(game);
    const World& w = game.world;
    EXPECT_EQ(headless.window.Caption(), "列城烽烟(V1.82");
    EXPECT_EQ(w.profile.GetAuthor(), "作者：某");
    EXPECT_EQ(w.profile.GetGeneralPoolSize(), 443);
    EXPECT_EQ(w.profile.GetContactLinkAt(4), "d");

    struct Size {
        const Array1<std::string>& array;
        int count;
    } sizes[] = {{w.schoolNames, 16}, {w.emoteSounds, 20},   {w.emoteTexts, 20},   {w.factionNames, 11},
                 {w.proclamations, 5}, {w.weaponClassNames, 10}, {w.armourPartNames, 9}, {w.formNames, 21},
                 {w.provinceNames, 13}, {w.gradeNames, 8},     {w.bannedWords, 31}};
    for (const auto& s : sizes) EXPECT_EQ(s.array.Count(), s.count);
    EXPECT_EQ(w.schoolNames[16], "阵法");
    EXPECT_EQ(w.factionNames[11], "野兽");
    EXPECT_EQ(w.provinceNames[13], "荒野");
    EXPECT_EQ(w.formNames[21], "重长兵刃");
    EXPECT_EQ(w.formNames[6], "");
    EXPECT_EQ(w.formNames[9], "");
    EXPECT_EQ(w.gradeNames[1], "");
    EXPECT_EQ(w.gradeNames[4], "烽烟奥义");
    EXPECT_EQ(w.weaponPartNames[7].names[5], "扇轴");
    for (int weaponClass = 8; weaponClass <= 10; ++weaponClass)
        for (int part = 1; part <= 5; ++part) EXPECT_EQ(w.weaponPartNames[weaponClass].names[part], "");
    EXPECT_EQ(w.lordIds[1], 14);
    EXPECT_EQ(w.lordIds[44], 35);
    EXPECT_EQ(w.comboTracker.KeyItems(), std::vector<int>{0});
    // Filling twice replaces the arrays instead of growing them.
    FillGameInfo(game);
    EXPECT_EQ(game.world.bannedWords.Count(), 31);
    EXPECT_EQ(game.world.comboTracker.KeyItems(), std::vector<int>{0});
}

}  // namespace
}  // namespace lc
