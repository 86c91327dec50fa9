/*
 * Tests ProtectedFile, which holds a file's lines in memory behind a cursor and saves them
 * encrypted under a password, and ReadProtectedText, which reads a whole file's text in one call.
 * The Write helper builds a ProtectedFile, inserts each line in turn and saves it. Later tests
 * rely on the byte layout shown here: a four-byte magic, a version byte at offset 4, a 16-byte
 * salt at 5, a 24-byte nonce at 21, then the sealed text and a trailing tag. A wrong password,
 * damage to any of those parts or a plain INI file all open as no lines with a Damaged status.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/ini_file.h"
#include "platform/protected_file.h"
#include "support/temp_folder.h"

namespace lc {
namespace {

constexpr const char* kPassword = "Ab3dE6gH";

// The blank line checks that an empty line survives as a line of its own rather than being dropped
// between its neighbours.
const std::vector<std::string> kGbkLines = {
    "[huaxia]",
    "p1=     1      曹操  passw0rd",
    "name=孙权\\]@_",  // trail bytes that look like ASCII
    "",
    "end=真",
};

// Writes bytes exactly as given, truncating any old content, so a test can plant damaged, cut or
// plain files for Open to meet.
void WriteRaw(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream(file, std::ios::binary | std::ios::trunc) << bytes;
}

// On a fresh ProtectedFile the cursor sits at the end, so each InsertLine appends and the lines
// are saved in order.
ProtectedFileStatus Write(const std::filesystem::path& file, const std::vector<std::string>& lines,
                          const std::string& password = kPassword) {
    ProtectedFile protectedFile(file, password);
    for (const std::string& line : lines) protectedFile.InsertLine(line);
    return protectedFile.Save();
}

TEST(ProtectedFile, GbkLinesRoundTripAndNeverLieOnDiskInTheClear) {
    testing::TempFolder folder;
    const auto file = folder / "serverlog.ini";
    ASSERT_EQ(Write(file, kGbkLines), ProtectedFileStatus::Ok);

    ProtectedFile reread(file, kPassword);
    ASSERT_EQ(reread.Open(), ProtectedFileStatus::Ok);
    EXPECT_EQ(reread.Lines(), kGbkLines);
    // Text() ends every line with "\r\n", the last one included, so five lines give five line
    // ends.
    EXPECT_EQ(reread.Text(), "[huaxia]\r\np1=     1      曹操  passw0rd\r\nname=孙权\\]@_\r\n\r\nend=真\r\n");

    const std::string bytes = ReadWholeFile(file);
    EXPECT_EQ(bytes.substr(0, 4), "LCPF");
    for (const char* clear : {"曹操", "passw0rd", "huaxia"}) EXPECT_EQ(bytes.find(clear), std::string::npos) << clear;

    // Every write draws a fresh salt and nonce: the same text never gives the same bytes.
    ASSERT_EQ(Write(file, kGbkLines), ProtectedFileStatus::Ok);
    EXPECT_NE(ReadWholeFile(file), bytes);
    std::string text;
    EXPECT_EQ(ReadProtectedText(file, kPassword, text), ProtectedFileStatus::Ok);
    EXPECT_EQ(text, reread.Text());
}

TEST(ProtectedFile, LineCursorReadsInsertsAndDeletes) {
    testing::TempFolder folder;
    ProtectedFile lines(folder / "f.ini", kPassword);
    // An empty ProtectedFile starts at the end, and ReadLine there returns an empty string.
    EXPECT_TRUE(lines.AtEnd());
    EXPECT_EQ(lines.ReadLine(), "");
    lines.InsertLine("a");
    lines.InsertLine("c");
    lines.Seek(1);
    // InsertLine puts the line before the cursor and moves the cursor with the line it was on:
    // after a, c and Seek(1), inserting b gives a, b, c with the cursor at 2, still on c.
    lines.InsertLine("b");  // before "c"; the cursor stays on "c"
    EXPECT_EQ(lines.Tell(), 2);
    EXPECT_EQ(lines.ReadLine(), "c");
    EXPECT_TRUE(lines.AtEnd());
    lines.DeleteLine();  // at the end: nothing
    lines.Seek(0);
    lines.DeleteLine();
    EXPECT_EQ(lines.Lines(), (std::vector<std::string>{"b", "c"}));
    // Seek clamps into 0..line count: 99 becomes 2 for two lines, and -5 becomes 0, so the next
    // ReadLine returns b.
    lines.Seek(99);
    EXPECT_EQ(lines.Tell(), 2);
    lines.Seek(-5);
    EXPECT_EQ(lines.ReadLine(), "b");
}

TEST(ProtectedFile, WrongPasswordAndDamageReadAsEmptyWithAStatus) {
    testing::TempFolder folder;
    const auto file = folder / "serverlog.ini";
    ASSERT_EQ(Write(file, kGbkLines), ProtectedFileStatus::Ok);
    const std::string good = ReadWholeFile(file);

    // Flips the lowest bit of one byte, so each offset below damages one field: 0 the magic, 4 the
    // version, 5 the first salt byte, 21 the first nonce byte, 50 the sealed text, and the last
    // byte the tag.
    auto flipped = [&](size_t at) {
        std::string bytes = good;
        bytes[at] = static_cast<char>(bytes[at] ^ 0x01);
        return bytes;
    };
    struct Case {
        const char* what;
        std::string bytes;
        std::string password;
        ProtectedFileStatus expected;
    } cases[] = {
        {"wrong password", good, "Ab3dE6gX", ProtectedFileStatus::Damaged},
        {"empty password", good, "", ProtectedFileStatus::Damaged},
        {"magic", flipped(0), kPassword, ProtectedFileStatus::Damaged},
        {"version", flipped(4), kPassword, ProtectedFileStatus::Damaged},
        {"salt", flipped(5), kPassword, ProtectedFileStatus::Damaged},
        {"nonce", flipped(21), kPassword, ProtectedFileStatus::Damaged},
        {"text", flipped(50), kPassword, ProtectedFileStatus::Damaged},
        {"tag", flipped(good.size() - 1), kPassword, ProtectedFileStatus::Damaged},
        {"cut short", good.substr(0, good.size() - 1), kPassword, ProtectedFileStatus::Damaged},
        {"header only", good.substr(0, 30), kPassword, ProtectedFileStatus::Damaged},
        {"a plain INI", "[huaxia]\r\ntime=5\r\n", kPassword, ProtectedFileStatus::Damaged},
        {"emptied", "", kPassword, ProtectedFileStatus::Empty},
    };
    for (const Case& c : cases) {
        WriteRaw(file, c.bytes);
        ProtectedFile opened(file, c.password);
        EXPECT_EQ(opened.Open(), c.expected) << c.what;
        // On every failure the lines stay empty, whatever the status.
        EXPECT_TRUE(opened.Lines().empty()) << c.what;
    }

    // Preset text shows that ReadProtectedText clears its output on failure rather than leaving
    // old content behind.
    std::string text = "left over";
    EXPECT_EQ(ReadProtectedText(folder / "none.ini", kPassword, text), ProtectedFileStatus::Missing);
    EXPECT_EQ(text, "");
    // A folder exists but cannot be read as a file, so it reports IoError rather than Missing.
    EXPECT_EQ(ReadProtectedText(folder.Path(), kPassword, text), ProtectedFileStatus::IoError);  // a folder
}

// The slow key derivation runs once for a program that keeps saving under one password: its
// files share the salt, each with its own nonce, and every one still reads back alone.
TEST(ProtectedFile, WritesUnderOnePasswordShareTheirSaltButNotTheirNonce) {
    testing::TempFolder folder;
    ASSERT_EQ(Write(folder / "a.ini", kGbkLines), ProtectedFileStatus::Ok);
    ASSERT_EQ(Write(folder / "b.ini", kGbkLines), ProtectedFileStatus::Ok);
    ASSERT_EQ(Write(folder / "c.ini", kGbkLines, "0therPw9"), ProtectedFileStatus::Ok);
    const std::string a = ReadWholeFile(folder / "a.ini"), b = ReadWholeFile(folder / "b.ini"),
                      c = ReadWholeFile(folder / "c.ini");
    // Same offsets the Damaged cases flip: salt at bytes 5 to 20, nonce at 21 to 44.
    auto salt = [](const std::string& bytes) { return bytes.substr(5, 16); };
    auto nonce = [](const std::string& bytes) { return bytes.substr(21, 24); };
    EXPECT_EQ(salt(a), salt(b));
    EXPECT_NE(nonce(a), nonce(b));
    EXPECT_NE(salt(a), salt(c));
    // The reads alternate passwords (a, then c, then b), so b must still open after a different
    // password was used in between.
    for (const auto& [name, password] : {std::pair{"a.ini", kPassword}, {"c.ini", "0therPw9"}, {"b.ini", kPassword}}) {
        ProtectedFile reread(folder / name, password);
        EXPECT_EQ(reread.Open(), ProtectedFileStatus::Ok) << name;
        EXPECT_EQ(reread.Lines(), kGbkLines) << name;
    }
}

TEST(ProtectedFile, AFailedWriteLeavesTheOldFileWhole) {
    testing::TempFolder folder;
    const auto file = folder / "serverlog.ini";
    ASSERT_EQ(Write(file, kGbkLines), ProtectedFileStatus::Ok);
    const std::string before = ReadWholeFile(file);

    // The temporary file cannot be made (a folder stands in its place; this holds for root too).
    std::filesystem::path temp = file;
    temp += ".tmp";
    std::filesystem::create_directory(temp);
    EXPECT_EQ(Write(file, {"[huaxia]", "time=1"}), ProtectedFileStatus::IoError);
    EXPECT_EQ(ReadWholeFile(file), before);
    ProtectedFile reread(file, kPassword);
    ASSERT_EQ(reread.Open(), ProtectedFileStatus::Ok);
    EXPECT_EQ(reread.Lines(), kGbkLines);

    // A file in a folder that does not exist is not written and creates nothing.
    EXPECT_EQ(Write(folder / "gone" / "serverlog.ini", kGbkLines), ProtectedFileStatus::IoError);
    EXPECT_FALSE(std::filesystem::exists(folder / "gone"));
}

}  // namespace
}  // namespace lc
