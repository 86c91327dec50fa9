#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <gtest/gtest.h>

#include <thread>

#include "platform/qt/qt_clipboard.h"
#include "platform/qt/qt_game_timer.h"
#include "platform/text.h"

namespace lc {
namespace {

TEST(QtGameTimer, TicksWhileRunningAndStopsFromAnotherThread) {
    QtGameTimer timer;
    int ticks = 0;
    timer.OnTick([&] { ++ticks; });
    timer.SetPeriod(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return ticks >= 3; }, 10000));
    // A fatal error on a server thread stops the timer; the stop lands on the window thread.
    std::thread([&] { timer.SetPeriod(0); }).join();
    EXPECT_EQ(timer.Period(), 0);
    QCoreApplication::processEvents();
    const int stoppedAt = ticks;
    QTest::qWait(20);
    EXPECT_EQ(ticks, stoppedAt);
}

TEST(QtClipboard, HoldsGameTextAsUtf8) {
    QtClipboard clipboard;
    const std::string report = Utf8ToGbk("本次战绩：\r\n胜仗3次");
    clipboard.SetText(report);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("本次战绩：\n胜仗3次"));
    EXPECT_EQ(clipboard.Text(), report);
    // From another thread the text is set on the window thread.
    const std::string error = Utf8ToGbk("错误 9");
    std::thread([&] { clipboard.SetText(error); }).join();
    QCoreApplication::processEvents();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8("错误 9"));
}

}  // namespace
}  // namespace lc
