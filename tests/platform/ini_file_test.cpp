#include <gtest/gtest.h>

#include <fstream>

#include "platform/ini_file.h"
#include "platform/ini_write_behind.h"
#include "support/temp_folder.h"
#include "support/unreadable_file.h"

namespace lc {
namespace {

void Write(const std::filesystem::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

TEST(IniFile, ReadsKeysOfTheRightSectionOnly) {
    testing::TempFolder folder;
    auto file = folder / "config.ini";
    Write(file,
          "; comment\r\n[other]\r\nname=wrong\r\n[HuaXia]\r\n  Name = 张三 \r\nbroken line\r\nmusicstop=真\r\n");
    struct Case {
        const char* section;
        const char* key;
        const char* expected;
    } cases[] = {
        {"huaxia", "name", "张三"}, {"huaxia", "musicstop", "真"}, {"other", "name", "wrong"},
        {"huaxia", "chatok", ""},   {"missing", "name", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(IniRead(file, c.section, c.key), c.expected) << c.section << "." << c.key;
    EXPECT_EQ(IniRead(file, "huaxia", "chatok", "假"), "假");
}

TEST(IniFile, MissingOrUnreadableFileReadsAsEmpty) {
    testing::TempFolder folder;
    EXPECT_EQ(IniRead(folder / "none.ini", "s", "k"), "");
    EXPECT_EQ(IniRead(folder.Path(), "s", "k"), "");  // a folder, not a file
}

TEST(IniFile, WriteKeepsEveryOtherLine) {
    testing::TempFolder folder;
    auto file = folder / "config.ini";
    const std::string before = "; keep me\r\n[huaxia]\r\nserver=1.2.3.4\r\nname=old\r\n\r\n[other]\r\nname=x\r\n";
    Write(file, before);
    ASSERT_TRUE(IniWrite(file, "huaxia", "name", "新名"));
    ASSERT_TRUE(IniWrite(file, "huaxia", "chatok", "假"));
    ASSERT_TRUE(IniWrite(file, "third", "a", "1"));
    EXPECT_EQ(ReadWholeFile(file),
              "; keep me\r\n[huaxia]\r\nserver=1.2.3.4\r\nname=新名\r\nchatok=假\r\n\r\n[other]\r\nname=x\r\n"
              "[third]\r\na=1\r\n");
    EXPECT_FALSE(std::filesystem::exists(folder / "config.ini.tmp"));
}

// A file that is there but cannot be read would lose every other line if it were written: it is
// left as it is, and the write fails.
TEST(IniFile, AFileThatCannotBeReadIsNeverWrittenOver) {
    testing::TempFolder folder;
    const std::string settings = "[settings]\r\nport=19821\r\nsnapshotPassword=abcdefgh\r\n";
    {
        testing::UnreadableFile file(folder / "settings.ini", settings);
        ASSERT_TRUE(file.Unreadable());
        EXPECT_FALSE(IniWrite(folder / "settings.ini", "machinesecrets", "k", "0123abcd", 0600));
        EXPECT_EQ(file.Text(), settings);
    }
    // A folder in its place is not a file to write over either.
    std::filesystem::create_directory(folder / "config.ini");
    std::ofstream(folder / "config.ini" / "inside", std::ios::binary) << "x";
    EXPECT_FALSE(IniWrite(folder / "config.ini", "huaxia", "name", "张三"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "config.ini"));
    EXPECT_TRUE(std::filesystem::exists(folder / "config.ini" / "inside"));
}

// Values handed over are seen at once, reach the file, newest last, keeping its other lines; a
// writer that ends first writes what waits.
TEST(IniFile, WriteBehindKeepsTheNewestValueOfEachKey) {
    testing::TempFolder folder;
    const auto file = folder / "settings.ini";
    Write(file, "[settings]\r\nport=19821\r\n");
    {
        IniWriteBehind writer;
        for (int i = 1; i <= 500; ++i) writer.Write(file, "machinesecrets", "a", std::to_string(i), 0600);
        writer.Write(file, "machinesecrets", "b", "x", 0600);
        EXPECT_EQ(writer.Waiting(file, "machinesecrets", "a").value_or("written"), "500");
        writer.Flush();
        EXPECT_FALSE(writer.Waiting(file, "machinesecrets", "a"));
        EXPECT_EQ(IniRead(file, "machinesecrets", "a"), "500");
        writer.Write(file, "machinesecrets", "b", "y", 0600);
    }
    EXPECT_EQ(ReadWholeFile(file), "[settings]\r\nport=19821\r\n[machinesecrets]\r\na=500\r\nb=y\r\n");
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST(IniFile, WriteCreatesTheFile) {
    testing::TempFolder folder;
    auto file = folder / "new.ini";
    ASSERT_TRUE(IniWrite(file, "huaxia", "musicstop", "真"));
    EXPECT_EQ(IniRead(file, "huaxia", "musicstop"), "真");
    EXPECT_FALSE(IniWrite(folder / "no" / "such" / "folder.ini", "s", "k", "v"));
}

TEST(IniFile, EqualsSignInsideACharacterIsNotASeparator) {
    testing::TempFolder folder;
    auto file = folder / "gbk.ini";
    // 豛 is 0xD8 0x5C; a key whose second byte looks like ASCII must stay whole.
    Write(file, "[s]\n豛=值\n");
    EXPECT_EQ(IniRead(file, "s", "豛"), "值");
    ASSERT_TRUE(IniWrite(file, "s", "豛", "新"));
    EXPECT_EQ(ReadWholeFile(file), "[s]\n豛=新\n");
}

}  // namespace
}  // namespace lc
