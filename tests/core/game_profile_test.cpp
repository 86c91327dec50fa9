#include <gtest/gtest.h>

#include <string>

#include "core/game_profile.h"
#include "platform/dialogs.h"
#include "platform/runtime_error.h"

namespace lc {
namespace {

// A line whose text is not set is left out, so the box shows no bare label.
TEST(GameProfile, BlankAboutBoxShowsOnlyTheSiteHost) {
    GameProfile profile;
    ScriptedDialogs dialogs;
    profile.ShowAboutText(dialogs, "http://www.example.org/bbs/");
    ASSERT_EQ(dialogs.History().size(), 1u);
    const ScriptedDialogs::Shown& box = dialogs.History()[0];
    EXPECT_EQ(box.kind, ScriptedDialogs::Kind::Message);
    EXPECT_EQ(box.text, "声弈网：www.example.org");
    EXPECT_EQ(box.caption, "信息：");
}

TEST(GameProfile, AboutBoxNamesTitleVersionAndMultiLineContact) {
    GameProfile profile;
    profile.SetTitle("列城烽烟");
    profile.SetVersion("(V1.82");
    profile.SetAuthor("甲");
    profile.SetRightsNotice("乙");
    profile.SetContact("丙\r\n丁");
    EXPECT_EQ(profile.AboutText("example.org"),
              "列城烽烟\r\n版本：(V1.82\r\n作者：甲\r\n版权所有：乙\r\n联系方式：丙\r\n丁\r\n声弈网：example.org");
    profile.SetContact("");
    EXPECT_EQ(profile.AboutText(""), "列城烽烟\r\n版本：(V1.82\r\n作者：甲\r\n版权所有：乙");
}

TEST(GameProfile, HostOfAddressDropsSchemePortAndPath) {
    struct Case {
        const char* address;
        const char* host;
    } cases[] = {
        {"http://www.example.org", "www.example.org"},
        {"https://www.example.org:8080/forum.php?x=1", "www.example.org"},
        {"www.example.org/bbs", "www.example.org"},
        {"http://user@example.org/", "example.org"},
        {"http://[::1]:80/", "[::1]"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(HostOfAddress(c.address), c.host) << c.address;
}

TEST(GameProfile, ContactLinkListRules) {
    GameProfile profile;
    // An empty list: reads empty, ignores a set-at, whatever the position.
    EXPECT_EQ(profile.GetContactLinkAt(3), "");
    profile.SetContactLinkAt("x", 1);
    EXPECT_EQ(profile.GetContactLinkCount(), 0);

    profile.ResizeContactLinks(4);
    for (int i = 1; i <= 4; ++i) profile.SetContactLinkAt("link" + std::to_string(i), i);
    EXPECT_EQ(profile.GetContactLinkAt(0), "link1");
    EXPECT_EQ(profile.GetContactLinkAt(4), "link4");
    for (int position : {-1, 5}) {
        EXPECT_THROW(profile.GetContactLinkAt(position), RuntimeError) << position;
        EXPECT_THROW(profile.SetContactLinkAt("y", position), RuntimeError) << position;
    }
    // Resizing keeps nothing of the old links.
    profile.ResizeContactLinks(4);
    for (int i = 1; i <= 4; ++i) EXPECT_EQ(profile.GetContactLinkAt(i), "") << i;
    profile.ResizeContactLinks(0);
    EXPECT_EQ(profile.GetContactLinkAt(1), "");
    profile.ResizeContactLinks(-3);
    EXPECT_EQ(profile.GetContactLinkCount(), 0);
}

TEST(GameProfile, DestroyLeavesABlankProfile) {
    GameProfile profile;
    profile.SetTitle("列城烽烟");
    profile.ResizeContactLinks(4);
    profile.SetGold(500);
    profile.Destroy();
    EXPECT_EQ(profile, GameProfile());
}

}  // namespace
}  // namespace lc
