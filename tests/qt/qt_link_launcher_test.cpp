// The link launcher with real openers: small scripts in a temporary folder that end as the
// desktop's opener does when it opens a page, when it finds no browser, or when it dies.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>

#include "platform/qt/qt_link_launcher.h"
#include "platform/text.h"
#include "support/event_loop.h"
#include "support/temp_folder.h"

namespace lc {
namespace {

using testing::RunUntil;

class LinkOpeners : public ::testing::Test {
protected:
    // An opener that writes the address it was given to "given", then runs body.
    QString Opener(const std::string& name, const std::string& body) {
        const std::filesystem::path file = folder / name;
        const std::string given = (folder / "given").string();
        std::ofstream(file) << "#!/bin/sh\nprintf '%s' \"$1\" > '" << given << ".part' && mv '" << given << ".part' '"
                            << given << "'\n" << body << "\n";
        std::filesystem::permissions(file, std::filesystem::perms::owner_all);
        return QString::fromStdString(file.string());
    }
    std::optional<std::string> Given() const {
        std::ifstream file(folder / "given");
        if (!file) return std::nullopt;
        return std::string(std::istreambuf_iterator<char>(file), {});
    }

    testing::TempFolder folder;
    int notOpened = 0;
    std::function<void()> count = [this] { ++notOpened; };
};

// A file name (the manual) opens from the program's folder, whatever folder it was started from.
TEST(QtLinkLauncher, AFileNameOpensFromTheProgramsFolder) {
    const std::filesystem::path folder = "/opt/列城烽烟";
    EXPECT_EQ(LinkUrl(Utf8ToGbk("游戏操作说明.html"), folder),
              QUrl::fromLocalFile(QString::fromUtf8("/opt/列城烽烟/游戏操作说明.html")));
    EXPECT_EQ(LinkUrl("http://example.org/forum.php?mod=viewthread&tid=275", folder),
              QUrl("http://example.org/forum.php?mod=viewthread&tid=275"));
    EXPECT_EQ(LinkUrl("/srv/page.html", folder), QUrl::fromLocalFile("/srv/page.html"));
    EXPECT_TRUE(LinkUrl("  ", folder).isEmpty());
}

// An opener that gives up, dies or is not there at all is reported once; one that opens the page
// is not, and is handed the web address, or the manual's full path.
TEST_F(LinkOpeners, AnOpenerThatDoesNotOpenThePageIsReported) {
    struct Case {
        const char* name;
        std::string body;  // empty: no such program
        bool opens;
    };
    const Case cases[] = {
        {"NoBrowser", "echo 'xdg-open: no method available for opening' >&2; exit 3", false},
        {"Dies", "kill -9 $$", false},
        {"Missing", "", false},
        {"Opens", "exit 0", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove(folder / "given");
        const QString opener = c.body.empty() ? QString::fromStdString((folder / "nothing-here").string()) : Opener(c.name, c.body);
        notOpened = 0;
        {
            QtLinkLauncher links(folder.Path(), opener);
            links.Open("http://example.org/forum.php?mod=viewthread&tid=276", count);
            if (c.opens) {
                ASSERT_TRUE(RunUntil([&] { return Given().has_value(); }));
                RunUntil([] { return false; }, 300);  // its end is seen
            } else {
                ASSERT_TRUE(RunUntil([&] { return notOpened > 0; }));
                RunUntil([] { return false; }, 100);
            }
        }
        EXPECT_EQ(notOpened, c.opens ? 0 : 1);
        if (!c.body.empty()) { EXPECT_EQ(Given(), "http://example.org/forum.php?mod=viewthread&tid=276"); }
    }
    // The manual goes by its full path.
    QtLinkLauncher links(folder.Path(), Opener("opens", "exit 0"));
    std::filesystem::remove(folder / "given");
    links.Open(Utf8ToGbk("游戏操作说明.html"), count);
    ASSERT_TRUE(RunUntil([&] { return Given().has_value(); }));
    EXPECT_EQ(Given(), (folder / "游戏操作说明.html").string());
    // An address that names nothing is reported at once.
    links.Open("  ", count);
    EXPECT_EQ(notOpened, 1);
}

// An opener that is still running after the watch has found its browser and waits for it: how
// it ends later is not looked at, nor once the launcher is gone.
TEST_F(LinkOpeners, AnOpenerStillRunningAfterTheWatchIsTakenToHaveOpenedIt) {
    const std::filesystem::path go = folder / "go";
    const QString waiting = Opener("waiting", "while [ ! -e '" + go.string() + "' ]; do sleep 0.02; done\nexit 3");
    {
        QtLinkLauncher links(folder.Path(), waiting, std::chrono::milliseconds(50));
        links.Open("http://example.org/", count);
        ASSERT_TRUE(RunUntil([&] { return Given().has_value(); }));
        RunUntil([] { return false; }, testing::kStepTimeOutMs);  // the watch ends, however busy the machine
        std::ofstream(go) << "";
        RunUntil([] { return false; }, 500);
        EXPECT_EQ(notOpened, 0);
        std::filesystem::remove(go);
        std::filesystem::remove(folder / "given");
        links.Open("http://example.org/", count);
        ASSERT_TRUE(RunUntil([&] { return Given().has_value(); }));
    }
    std::ofstream(go) << "";
    RunUntil([] { return false; }, 300);
    EXPECT_EQ(notOpened, 0);
}

}  // namespace
}  // namespace lc
