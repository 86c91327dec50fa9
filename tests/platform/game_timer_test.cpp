#include "platform/game_timer.h"

#include <gtest/gtest.h>

namespace lc {
namespace {

TEST(ManualTimer, TicksOnlyWhileRunning) {
    ManualTimer timer;
    int ticks = 0;
    timer.OnTick([&] { ++ticks; });
    EXPECT_FALSE(timer.Tick());
    timer.SetPeriod(1000);
    EXPECT_TRUE(timer.Running());
    EXPECT_TRUE(timer.Tick());
    timer.SetPeriod(80);
    EXPECT_TRUE(timer.Tick());
    timer.SetPeriod(0);
    EXPECT_FALSE(timer.Tick());
    timer.SetPeriod(-5);
    EXPECT_EQ(timer.Period(), 0);
    EXPECT_EQ(ticks, 2);
}

TEST(ManualTimer, FatalErrorInATickGoesToTheFatalHandler) {
    int code = 0;
    SetFatalExit([&](int c, const std::string&) { code = c; });
    ManualTimer timer;
    timer.OnTick([] { RaiseIndexError(0, 3); });
    timer.SetPeriod(1000);
    EXPECT_TRUE(timer.Tick());
    EXPECT_EQ(code, kErrorIndexOutOfRange);
    SetFatalExit(nullptr);
}

}  // namespace
}  // namespace lc
