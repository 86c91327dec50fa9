#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "platform/qt/fatal_error_display.h"
#include "platform/qt/qt_clipboard.h"
#include "platform/text.h"

namespace lc {
namespace {

// The fatal-error hook as the program installs it, with a box and an end that record.
class FatalErrorDisplay : public ::testing::Test {
protected:
    void SetUp() override {
        // The game's handler copies the error first, as the program's does.
        SetRuntimeErrorHandler([this](int code, const std::string& text) {
            clipboard.SetText(Utf8ToGbk("错误代码：") + std::to_string(code) + " " + text);
            return 0;
        });
        SetFatalExit(MakeQtFatalExit(
            [this](const QString& message) {
                boxThread = std::this_thread::get_id();
                boxMessage = message;
                clipboardWhenShown = QGuiApplication::clipboard()->text();
            },
            [this] { ++ends; }));
    }
    void TearDown() override {
        SetRuntimeErrorHandler(nullptr);
        SetFatalExit(nullptr);
    }

    QtClipboard clipboard;
    std::thread::id boxThread;
    QString boxMessage;
    QString clipboardWhenShown;
    int ends = 0;
};

// A worker thread's error is shown on the window thread, with the copy already on the clipboard,
// and only then does the program end.
TEST_F(FatalErrorDisplay, AnErrorOnAnotherThreadIsShownOnTheWindowThreadAfterItIsCopied) {
    std::atomic<bool> returned = false;
    std::thread worker([&] {
        GuardEvent([] { RaiseIndexError(3, 2); });
        returned = true;
    });
    EXPECT_TRUE(QTest::qWaitFor([&] { return returned.load(); }, 20000));
    worker.join();
    EXPECT_EQ(boxThread, std::this_thread::get_id());
    EXPECT_TRUE(boxMessage.contains(QStringLiteral("错误代码：9"))) << boxMessage.toStdString();
    EXPECT_TRUE(boxMessage.contains(QStringLiteral("Subscript out of range (3 of 2)"))) << boxMessage.toStdString();
    EXPECT_EQ(clipboardWhenShown, QStringLiteral("错误代码：9 Subscript out of range (3 of 2)"));
    EXPECT_EQ(ends, 1);
}

TEST_F(FatalErrorDisplay, AnErrorOnTheWindowThreadIsShownAtOnce) {
    GuardEvent([] { RaiseDivisionByZero(); });
    EXPECT_EQ(boxThread, std::this_thread::get_id());
    EXPECT_TRUE(boxMessage.contains(QStringLiteral("Division by zero")));
    EXPECT_EQ(ends, 1);
}

// A window thread that never takes the box up (it waits for that very thread) does not hold the
// end back.
TEST(FatalErrorDisplayAlone, EndsFromTheThreadWhenTheWindowThreadDoesNotAnswer) {
    std::atomic<int> ends = 0;
    std::atomic<int> boxes = 0;
    SetFatalExit(MakeQtFatalExit([&](const QString&) { ++boxes; }, [&] { ++ends; }, 50));
    std::thread([] { GuardEvent([] { RaiseIndexError(1, 0); }); }).join();  // the loop does not run meanwhile
    EXPECT_EQ(ends.load(), 1);
    SetFatalExit(nullptr);
    QCoreApplication::processEvents();  // the box posted late still comes, and ends again
}

}  // namespace
}  // namespace lc
