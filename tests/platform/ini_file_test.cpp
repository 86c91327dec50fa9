#include <gtest/gtest.h>
#include <poll.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>

#include "platform/ini_file.h"
#include "platform/ini_write_behind.h"
#include "support/event_loop.h"
#include "support/file_size_limit.h"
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
        EXPECT_EQ(writer.Unwritten(file, "machinesecrets", "a").value_or("written"), "500");
        writer.Flush();
        EXPECT_FALSE(writer.Unwritten(file, "machinesecrets", "a"));
        EXPECT_EQ(IniRead(file, "machinesecrets", "a"), "500");
        writer.Write(file, "machinesecrets", "b", "y", 0600);
    }
    EXPECT_EQ(ReadWholeFile(file), "[settings]\r\nport=19821\r\n[machinesecrets]\r\na=500\r\nb=y\r\n");
    EXPECT_EQ(std::filesystem::status(file).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

std::filesystem::perms Mode(const std::filesystem::path& file) {
    return std::filesystem::status(file).permissions() & std::filesystem::perms::all;
}

// No temporary file is left in the folder.
bool NoTemporaryFile(const std::filesystem::path& folder) {
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        if (entry.path().extension() == ".tmp") return false;
    return true;
}

// A settings file the player keeps elsewhere and links to: the link stays as it was, and its
// target takes the change, keeping its other lines, its mode and its place.
TEST(IniFile, WritesThroughALinkToItsTarget) {
    const std::string before = "[settings]\r\nport=19821\r\n";
    const std::string after = before + "[machinesecrets]\r\nk=0123abcd\r\n";
    struct Case {
        const char* name;
        bool absolute;
        bool twoLinks;      // a link to a link to the file
        bool targetThere;   // else the link leads to a file yet to be made
    } cases[] = {
        {"Relative", false, false, true},
        {"Absolute", true, false, true},
        {"LinkToALink", false, true, true},
        {"ToAFileNotYetMade", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder folder;
        std::filesystem::create_directories(folder / "shared");
        const auto target = folder / "shared" / "settings.ini";
        if (c.targetThere) {
            Write(target, before);
            ::chmod(target.c_str(), 0600);
        }
        std::filesystem::path linkText = c.absolute ? target : std::filesystem::path("shared") / "settings.ini";
        if (c.twoLinks) {
            std::filesystem::create_symlink(linkText, folder / "middle.ini");
            linkText = "middle.ini";
        }
        const auto link = folder / "settings.ini";
        std::filesystem::create_symlink(linkText, link);

        ASSERT_TRUE(IniWrite(link, "machinesecrets", "k", "0123abcd", 0600));
        ASSERT_TRUE(std::filesystem::is_symlink(link));
        EXPECT_EQ(std::filesystem::read_symlink(link), linkText);
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(target)));
        EXPECT_EQ(ReadWholeFile(target), c.targetThere ? after : "[machinesecrets]\r\nk=0123abcd\r\n");
        EXPECT_EQ(Mode(target), std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
        EXPECT_EQ(IniRead(link, "machinesecrets", "k"), "0123abcd");
        EXPECT_TRUE(NoTemporaryFile(folder.Path()));
        EXPECT_TRUE(NoTemporaryFile(folder / "shared"));
    }
}

// A file that may not be written (read-only for everyone, root included), or that cannot take
// the change (a full disk, a device behind a link): the write fails and the file stays as it was.
TEST(IniFile, AFileThatCannotBeWrittenIsLeftAsItWas) {
    const std::string before = "[settings]\r\nport=19821\r\nsnapshotPassword=abcdefgh\r\n";
    struct Case {
        const char* name;
        bool throughLink;
        mode_t mode;
        bool diskFull;
    } cases[] = {
        {"ReadOnly", false, 0444, false},
        {"OwnerReadOnly", false, 0400, false},
        {"ReadOnlyBehindALink", true, 0444, false},
        {"DiskFull", false, 0600, true},
        {"DiskFullBehindALink", true, 0600, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder folder;
        const auto target = folder / (c.throughLink ? "elsewhere.ini" : "settings.ini");
        Write(target, before);
        ::chmod(target.c_str(), c.mode);
        if (c.throughLink) std::filesystem::create_symlink("elsewhere.ini", folder / "settings.ini");
        {
            std::optional<testing::FileSizeLimit> full;
            if (c.diskFull) {
                ASSERT_TRUE(full.emplace().Set());
            }
            EXPECT_EQ(IniSet(folder / "settings.ini", "machinesecrets", "k", "0123abcd", 0600), IniWriteResult::Refused);
        }
        EXPECT_EQ(ReadWholeFile(target), before);
        EXPECT_EQ(Mode(target), static_cast<std::filesystem::perms>(c.mode));
        EXPECT_TRUE(std::filesystem::is_regular_file(std::filesystem::symlink_status(target)));
        EXPECT_EQ(std::filesystem::is_symlink(folder / "settings.ini"), c.throughLink);
        EXPECT_TRUE(NoTemporaryFile(folder.Path()));
    }
    // A link to a device is no file to replace, whoever runs the program.
    testing::TempFolder folder;
    std::filesystem::create_symlink("/dev/full", folder / "settings.ini");
    EXPECT_FALSE(IniWrite(folder / "settings.ini", "machinesecrets", "k", "0123abcd", 0600));
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    EXPECT_TRUE(std::filesystem::is_symlink(folder / "settings.ini"));
}

// One writer in a process of its own, as a second copy of the program is. With hold, it stops
// once it has read the file, says so with a byte on its pipe, and writes its change when it is
// let go; without, it sets each of its keys in turn, once the start is given.
class WriterProcess {
public:
    WriterProcess(const std::filesystem::path& file, std::vector<std::string> keys, bool hold) {
        // A start or a release given to a writer that has ended already is nothing.
        std::signal(SIGPIPE, SIG_IGN);
        int toParent[2], toChild[2];
        if (::pipe(toParent) != 0 || ::pipe(toChild) != 0) return;
        pid_ = ::fork();
        if (pid_ == 0) {
            ::close(toParent[0]);
            ::close(toChild[1]);
            const int told = toParent[1], go = toChild[0];
            char byte = 0;
            if (hold) {
                SetIniWriteHook([&] {
                    ::write(told, "r", 1);
                    ::read(go, &byte, 1);
                });
            } else if (::read(go, &byte, 1) != 1) {
                ::_exit(2);
            }
            bool ok = true;
            for (const std::string& key : keys) ok = IniWrite(file, "machinesecrets", key, "v" + key, 0600) && ok;
            ::_exit(ok ? 0 : 1);
        }
        ::close(toParent[1]);
        ::close(toChild[0]);
        told_ = toParent[0];
        go_ = toChild[1];
    }
    ~WriterProcess() {
        Go();
        Wait();
        ::close(told_);
        ::close(go_);
    }
    // True when it has said, within ms, that it has read the file.
    bool HasRead(int ms) {
        pollfd fd{told_, POLLIN, 0};
        char byte;
        return ::poll(&fd, 1, ms) == 1 && ::read(told_, &byte, 1) == 1;
    }
    void Go() { ::write(go_, "g", 1); }
    // Its exit status; -1 when it was not started or did not end normally.
    int Wait() {
        if (pid_ > 0) {
            int status = 0;
            if (::waitpid(pid_, &status, 0) == pid_) status_ = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
            pid_ = -1;
        }
        return status_;
    }

private:
    pid_t pid_ = -1;
    int told_ = -1, go_ = -1;
    int status_ = -1;
};

// Two copies each set a key of one file: whichever order their reads and writes come in, both
// keys are there at the end with every line the file had. A change is made on the file as it is
// once the other's change is done: while one copy holds its change, the other does not read.
TEST(IniFile, TwoCopiesChangingOneFileInEitherOrderLoseNothing) {
    const std::string before = "[settings]\r\nsnapshotPassword=abcdefgh\r\n";
    for (const bool firstReaderWritesFirst : {true, false}) {
        SCOPED_TRACE(firstReaderWritesFirst ? "FirstReaderWritesFirst" : "SecondReaderWritesFirst");
        testing::TempFolder folder;
        const auto file = folder / "settings.ini";
        Write(file, before);
        WriterProcess a(file, {"a"}, true);
        ASSERT_TRUE(a.HasRead(20000));
        WriterProcess b(file, {"b"}, true);
        const bool bothRead = b.HasRead(500);
        EXPECT_FALSE(bothRead) << "the second copy read the file while the first was changing it";
        if (bothRead) {
            WriterProcess& first = firstReaderWritesFirst ? a : b;
            WriterProcess& second = firstReaderWritesFirst ? b : a;
            first.Go();
            first.Wait();
            second.Go();
        } else {
            a.Go();
            b.Go();
        }
        EXPECT_EQ(a.Wait(), 0);
        EXPECT_EQ(b.Wait(), 0);
        EXPECT_EQ(ReadWholeFile(file), before + "[machinesecrets]\r\na=va\r\nb=vb\r\n");
    }
}

// Two copies racing many changes to one file, as fast as they can: every line of both is kept.
TEST(IniFile, TwoCopiesRacingManyChangesKeepEveryLine) {
    testing::TempFolder folder;
    const auto file = folder / "settings.ini";
    Write(file, "[settings]\r\nsnapshotPassword=abcdefgh\r\n");
    constexpr int kEach = 100;
    std::vector<std::string> aKeys, bKeys;
    for (int i = 0; i < kEach; ++i) {
        aKeys.push_back("a" + std::to_string(i));
        bKeys.push_back("b" + std::to_string(i));
    }
    {
        WriterProcess a(file, aKeys, false), b(file, bKeys, false);
        a.Go();
        b.Go();
        EXPECT_EQ(a.Wait(), 0);
        EXPECT_EQ(b.Wait(), 0);
    }
    const std::string text = ReadWholeFile(file);
    int missing = 0;
    for (const auto* keys : {&aKeys, &bKeys})
        for (const std::string& key : *keys) missing += IniValue(text, "machinesecrets", key) != "v" + key;
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(IniValue(text, "settings", "snapshotPassword"), "abcdefgh");
}

// A copy that holds its change for long (stopped, or on a stalled disk) makes a change wait no
// longer than a moment: it fails, for the lock and not as a file that cannot be written, and the
// file is left as it was; once that copy is done, it goes.
TEST(IniFile, AChangeWaitsForAnotherCopyOnlySoLong) {
    testing::TempFolder folder;
    const auto file = folder / "settings.ini";
    const std::string before = "[settings]\r\nport=19821\r\n";
    Write(file, before);
    {
        WriterProcess holder(file, {"a"}, true);
        ASSERT_TRUE(holder.HasRead(20000));
        EXPECT_EQ(IniSet(file, "machinesecrets", "b", "vb", 0600), IniWriteResult::Locked);
        EXPECT_EQ(ReadWholeFile(file), before);
    }
    EXPECT_TRUE(IniWrite(file, "machinesecrets", "b", "vb", 0600));
    EXPECT_EQ(ReadWholeFile(file), before + "[machinesecrets]\r\na=va\r\nb=vb\r\n");
}

// A change made only over the value the caller last saw: another value there (another copy wrote
// it) stays, and a missing key counts as empty.
TEST(IniFile, AChangeThatExpectsAValueGoesOnlyOverThatValue) {
    testing::TempFolder folder;
    const auto file = folder / "settings.ini";
    const std::string before = "[settings]\r\nsnapshotPassword=theirs\r\n";
    Write(file, before);
    const std::string none, theirs = "theirs", older = "older";
    EXPECT_EQ(IniSet(file, "settings", "snapshotPassword", "ours", 0600, &none), IniWriteResult::Overtaken);
    EXPECT_EQ(IniSet(file, "settings", "snapshotPassword", "ours", 0600, &older), IniWriteResult::Overtaken);
    EXPECT_EQ(ReadWholeFile(file), before);
    EXPECT_EQ(IniSet(file, "settings", "other", "x", 0600, &none), IniWriteResult::Written);
    EXPECT_EQ(IniSet(file, "settings", "snapshotPassword", "ours", 0600, &theirs), IniWriteResult::Written);
    EXPECT_EQ(ReadWholeFile(file), "[settings]\r\nsnapshotPassword=ours\r\nother=x\r\n");
}

// A value handed to the writer while another copy holds its change too long is told as such, is
// still the one in use, and goes by itself once that copy is done, or at the last try; it never
// goes over a value that copy wrote to the same key meanwhile.
TEST(IniFile, WriteBehindTriesAValueThatWaitedForAnotherCopyAgainOnceThatCopyIsDone) {
    const std::string before = "[settings]\r\nport=19821\r\n";
    struct Case {
        const char* name;
        const char* othersKey;    // the key the other copy sets ("k" is the writer's too)
        bool doneBeforeTheEnd;    // else the other copy is still at it at the last try
        std::string after;
    } cases[] = {
        {"DoneDuringTheRun", "a", true, before + "[machinesecrets]\r\na=va\r\nk=ours\r\n"},
        {"DoneOnlyAfterTheLastTry", "a", false, before + "[machinesecrets]\r\na=va\r\nk=ours\r\n"},
        {"WroteTheSameKeyMeanwhile", "k", true, before + "[machinesecrets]\r\nk=vk\r\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing::TempFolder folder;
        const auto file = folder / "settings.ini";
        Write(file, before);
        WriterProcess other(file, {c.othersKey}, true);
        ASSERT_TRUE(other.HasRead(20000));
        IniWriteBehind writer;
        std::vector<std::string> told;
        writer.OnNotSaved([&](const std::string& text) { told.push_back(text); });
        writer.Write(file, "machinesecrets", "k", "ours", 0600, {"cannot be written", "another copy holds it"});
        EXPECT_TRUE(testing::RunUntil([&] { return !told.empty(); }));
        EXPECT_EQ(writer.Unwritten(file, "machinesecrets", "k").value_or("none"), "ours");
        EXPECT_EQ(ReadWholeFile(file), before);
        if (c.doneBeforeTheEnd) {
            other.Go();
            EXPECT_EQ(other.Wait(), 0);
            // Nothing more is handed over: it goes by itself.
            EXPECT_TRUE(testing::RunUntil([&] { return !writer.Unwritten(file, "machinesecrets", "k"); }));
        } else {
            writer.LastTry();  // waits for the other copy in vain
            EXPECT_EQ(ReadWholeFile(file), before);
            EXPECT_EQ(writer.Unwritten(file, "machinesecrets", "k").value_or("none"), "ours");
            other.Go();
            EXPECT_EQ(other.Wait(), 0);
            writer.LastTry();
        }
        writer.LastTry();
        EXPECT_EQ(ReadWholeFile(file), c.after);
        EXPECT_FALSE(writer.Unwritten(file, "machinesecrets", "k"));
        testing::RunUntil([] { return false; }, 100);
        EXPECT_EQ(told, std::vector<std::string>{"another copy holds it"});
    }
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
