// The operation manual that the help menu and the welcome screen open: it lies beside the built
// program under the name the program opens, and it documents what the program shows.
#include <gtest/gtest.h>

#include <QString>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/fill_game_info.h"
#include "client/display_box_keys.h"
#include "client/menu_commands.h"
#include "client/on_menu_manual.h"
#include "core/game.h"
#include "platform/headless_platform.h"
#include "platform/settings.h"
#include "platform/text.h"
#include "platform/window_model.h"
#include "support/temp_folder.h"

#ifndef LC_PROGRAM_FOLDER
#error "the build names the program's folder in LC_PROGRAM_FOLDER"
#endif

namespace lc {
namespace {

// The page is UTF-8 and the program's texts are game text: every comparison is made in UTF-8.
std::string Utf8(const std::string& gbk) { return GbkToUtf8(gbk); }

// A menu caption as the window shows it: the access key's "&" marker is not part of the text.
std::string ShownCaption(const std::string& gbkCaption) {
    std::string shown;
    for (char c : Utf8(gbkCaption))
        if (c != '&') shown += c;
    return shown;
}

struct MenuEntry {
    std::string caption;   // as shown
    std::string shortcut;  // "" when none
};

// Every menu item a player can see, from the window's own menu tree, and the captions items
// take while the program runs, from the client's own command table.
std::vector<MenuEntry> VisibleMenuEntries() {
    const WindowModel window;
    std::vector<MenuEntry> entries;
    for (const MenuItem& item : window.Menus())
        if (item.visible) entries.push_back({ShownCaption(item.caption), item.shortcut});
    for (const std::string& caption : MenuCommandCaptions())
        if (window.MenuIndex(caption) < 0) entries.push_back({ShownCaption(caption), ""});
    return entries;
}

// The words a text marks as <code>: the settings keys the manual names.
std::vector<std::string> CodesIn(const std::string& text) {
    std::vector<std::string> codes;
    for (size_t at = text.find("<code>"); at != std::string::npos; at = text.find("<code>", at + 1)) {
        const size_t from = at + 6;
        codes.push_back(text.substr(from, text.find("</code>", from) - from));
    }
    return codes;
}

class ManualTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        path_ = new std::filesystem::path(std::filesystem::path(LC_PROGRAM_FOLDER) / Utf8(kManualFile));
        std::ifstream file(*path_, std::ios::binary);
        std::ostringstream text;
        text << file.rdbuf();
        page_ = new std::string(text.str());
    }
    static void TearDownTestSuite() {
        delete page_;
        delete path_;
    }
    static const std::string& Page() { return *page_; }
    static bool Contains(const std::string& what) { return Page().find(what) != std::string::npos; }
    // The rows of the table with this caption, each from "<tr>" to its "</tr>".
    static std::vector<std::string> TableRows(const std::string& caption) {
        std::vector<std::string> rows;
        const size_t table = Page().find("<caption>" + caption + "</caption>");
        if (table == std::string::npos) return rows;
        const size_t end = Page().find("</table>", table);
        for (size_t row = Page().find("<tr>", table); row < end; row = Page().find("<tr>", row + 1))
            rows.push_back(Page().substr(row, Page().find("</tr>", row) - row));
        return rows;
    }

    static std::filesystem::path* path_;
    static std::string* page_;
};

std::filesystem::path* ManualTest::path_ = nullptr;
std::string* ManualTest::page_ = nullptr;

TEST_F(ManualTest, LiesBesideTheProgramAsAPlainPage) {
    ASSERT_TRUE(std::filesystem::is_regular_file(*path_)) << *path_;
    EXPECT_EQ(Page().rfind("<!DOCTYPE html>", 0), 0u);
    EXPECT_TRUE(Contains("<meta charset=\"utf-8\">"));
    EXPECT_TRUE(Contains("<html lang=\"zh-CN\">"));
    EXPECT_FALSE(Contains("<script")) << "the manual runs no scripts";
    // Valid UTF-8 all through: a GBK page declared as UTF-8 would read as noise.
    EXPECT_EQ(QString::fromUtf8(Page()).toUtf8().toStdString(), Page());
}

// Headings a screen reader jumps between: one title, and no level skipped on the way down.
TEST_F(ManualTest, HeadingsNestWithoutSkippingALevel) {
    std::vector<int> levels;
    for (size_t at = Page().find("<h"); at != std::string::npos; at = Page().find("<h", at + 1)) {
        const char level = at + 2 < Page().size() ? Page()[at + 2] : 0;
        if (level >= '1' && level <= '6') levels.push_back(level - '0');
    }
    ASSERT_GE(levels.size(), 20u);
    EXPECT_EQ(levels.front(), 1);
    int previous = 0, titles = 0;
    for (int level : levels) {
        EXPECT_LE(level, previous + 1) << "a heading of level " << level << " follows level " << previous;
        if (level == 1) ++titles;
        previous = level;
    }
    EXPECT_EQ(titles, 1);
}

TEST_F(ManualTest, NamesEveryMenuItemThePlayerCanSee) {
    const std::vector<MenuEntry> entries = VisibleMenuEntries();
    ASSERT_GE(entries.size(), 30u);
    for (const MenuEntry& entry : entries) EXPECT_TRUE(Contains(entry.caption)) << entry.caption;
}

// Each shortcut stands in the row of its item's table.
TEST_F(ManualTest, GivesEachShortcutInItsItemsRow) {
    int shortcuts = 0;
    for (const MenuEntry& entry : VisibleMenuEntries()) {
        if (entry.shortcut.empty()) continue;
        ++shortcuts;
        bool found = false;
        for (size_t row = Page().find("<tr>"); row != std::string::npos && !found; row = Page().find("<tr>", row + 1)) {
            const std::string text = Page().substr(row, Page().find("</tr>", row) - row);
            found = text.find("<td>" + entry.caption + "</td>") != std::string::npos &&
                    text.find(entry.shortcut) != std::string::npos;
        }
        EXPECT_TRUE(found) << entry.caption << " with " << entry.shortcut;
    }
    EXPECT_EQ(shortcuts, 8);
}

TEST_F(ManualTest, NamesTheFourBoxesAndTheFilesBesideTheProgram) {
    for (Control control : {Control::InputBox, Control::DisplayBox, Control::MoveList, Control::SelectionList})
        EXPECT_TRUE(Contains("<h3>" + Utf8(ControlName(control)) + "</h3>")) << Utf8(ControlName(control));
    for (const char* file : {"config.ini", "settings.ini", "serverlog.ini", "serverlog.bak", "sounds", "music"})
        EXPECT_TRUE(Contains(file)) << file;
    EXPECT_TRUE(Contains(Utf8(kManualFile)));
}

// Each value of Settings, as text, so that two readings can be told apart field by field.
std::vector<std::pair<std::string, std::string>> SettingValues(const Settings& s) {
    std::vector<std::pair<std::string, std::string>> values = {
        {"communitySiteBaseAddress", s.communitySiteBaseAddress}, {"webShopAddress", s.webShopAddress},
        {"addressPage", s.addressPage}, {"ipLookupSite", s.ipLookupSite}, {"snapshotPassword", s.snapshotPassword},
        {"memberCookie", s.memberCookie}, {"author", s.author}, {"rightsNotice", s.rightsNotice},
        {"contact", s.contact}, {"port", std::to_string(s.port)},
        {"newGamesPerHour", std::to_string(s.newGamesPerHour)}, {"maxConnections", std::to_string(s.maxConnections)},
        {"maxConnectionsPerAddress", std::to_string(s.maxConnectionsPerAddress)}};
    for (size_t i = 0; i < s.contactLinks.size(); ++i) values.push_back({"contactLink" + std::to_string(i + 1), s.contactLinks[i]});
    return values;
}

// The settings.ini row of the table of files names its keys as <code>key</code>: each is a key
// the program reads, and together they reach every setting a host may change. The code of the
// hidden test command is left out on purpose: no player reaches that command.
TEST_F(ManualTest, NamesEverySettingsKeyTheProgramReadsAndNoOther) {
    const size_t row = Page().find("<tr><td>settings.ini</td>");
    ASSERT_NE(row, std::string::npos);
    const std::vector<std::string> keys = CodesIn(Page().substr(row, Page().find("</tr>", row) - row));
    ASSERT_GE(keys.size(), 10u);

    testing::TempFolder folder;
    const auto file = folder / "settings.ini";
    const auto defaults = SettingValues(LoadSettings(file));
    for (size_t i = 0; i < keys.size(); ++i) {
        const auto before = SettingValues(LoadSettings(file));
        // A port and a count (of new games, of connections) the program accepts, and for every
        // other key a value no default has.
        const bool count = keys[i] == "newGamesPerHour" || keys[i] == "maxConnections" ||
                           keys[i] == "maxConnectionsPerAddress";
        const std::string value = keys[i] == "port" ? std::to_string(20000 + i)
                                  : count           ? "10"
                                                    : "x" + std::to_string(i);
        ASSERT_TRUE(SaveSetting(file, keys[i], value));
        EXPECT_NE(SettingValues(LoadSettings(file)), before) << keys[i] << " is no key the program reads";
    }
    const auto named = SettingValues(LoadSettings(file));
    for (size_t i = 0; i < named.size(); ++i)
        EXPECT_NE(named[i].second, defaults[i].second) << "the manual names no key for " << named[i].first;
}

// The paging keys of the display box: the table lists exactly the keys and modifiers that turn
// a page of the news or the chat log, and no other combination of them.
TEST_F(ManualTest, ListsThePagingKeysThatTurnAPageAndNoOther) {
    const std::vector<std::string> rows = TableRows(Utf8("显示编辑框的按键"));
    ASSERT_GE(rows.size(), 5u);
    const std::pair<int, const char*> keys[] = {{vk::kPrior, "PageUp"}, {vk::kNext, "PageDown"}, {vk::kEnd, "End"}, {vk::kHome, "Home"}};
    int listed = 0;
    for (const auto& [code, key] : keys) {
        for (int modifiers = 0; modifiers <= (kModCtrl | kModShift | kModAlt); ++modifiers) {
            const std::string name = std::string(modifiers & kModCtrl ? "Ctrl+" : "") + (modifiers & kModShift ? "Shift+" : "") +
                                     (modifiers & kModAlt ? "Alt+" : "") + key;
            bool inTable = false;
            for (const std::string& row : rows) inTable = inTable || row.rfind("<tr><td><kbd>" + name + "</kbd></td>", 0) == 0;
            EXPECT_EQ(inTable, TurnedLogPage(3, code, modifiers).has_value()) << name;
            listed += inTable;
        }
    }
    EXPECT_EQ(listed, 4);
}

// Each item of the help menu that opens a page of the web names, in its row, the settings it
// opens by: with those alone set it opens a page, whatever else is empty; with those empty it
// opens nothing, whatever else is set, and says which setting is empty.
TEST_F(ManualTest, EachHelpItemNeedsJustTheSettingsItsRowNames) {
    struct Item {
        std::string command;
        std::vector<std::string> keys;
    };
    std::vector<Item> items;
    std::vector<std::string> allKeys;
    for (const std::string& row : TableRows(Utf8("帮助(H) 菜单"))) {
        std::string command;
        for (const std::string& caption : MenuCommandCaptions())
            if (row.rfind("<tr><td>" + ShownCaption(caption) + "</td>", 0) == 0) command = caption;
        if (command.empty()) continue;  // the heading row
        const std::vector<std::string> keys = CodesIn(row);
        const std::string shown = ShownCaption(command);
        EXPECT_EQ(keys.empty(), shown == Utf8("操作说明(O)") || shown == Utf8("关于(A)")) << shown;
        if (keys.empty()) continue;
        items.push_back({command, keys});
        allKeys.insert(allKeys.end(), keys.begin(), keys.end());
    }
    ASSERT_EQ(items.size(), 5u);

    // Runs the item on a fresh client whose settings.ini sets these keys; the pages it opens.
    const auto run = [](const std::string& command, const std::vector<std::string>& set, std::string* display) {
        testing::TempFolder folder;
        for (const std::string& key : set) EXPECT_TRUE(SaveSetting(folder / "settings.ini", key, "http://" + key + ".example/"));
        HeadlessPlatform headless(folder.Path(), LoadSettings(folder / "settings.ini"));
        Game game(headless.platform);
        FillGameInfo(game);
        EXPECT_TRUE(RunMenuCommand(game, command));
        *display = Utf8(headless.window.Text(Control::DisplayBox));
        if (headless.links.Opened().empty()) {
            EXPECT_EQ(headless.audio.effects.back().stem(), "ban");
        }
        return headless.links.Opened();
    };
    for (const Item& item : items) {
        SCOPED_TRACE(ShownCaption(item.command));
        std::string display;
        EXPECT_EQ(run(item.command, item.keys, &display).size(), 1u);
        std::vector<std::string> others;
        for (const std::string& key : allKeys)
            if (std::find(item.keys.begin(), item.keys.end(), key) == item.keys.end()) others.push_back(key);
        EXPECT_TRUE(run(item.command, others, &display).empty());
        EXPECT_NE(display.find(item.keys.front()), std::string::npos) << display;
    }
}

}  // namespace
}  // namespace lc
