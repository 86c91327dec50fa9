#include <gtest/gtest.h>

#include <fstream>

#include "platform/ini_file.h"
#include "support/temp_folder.h"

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
