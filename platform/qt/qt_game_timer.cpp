#include "platform/qt/qt_game_timer.h"

#include <QThread>

namespace lc {

QtGameTimer::QtGameTimer() {
    timer_.setTimerType(Qt::PreciseTimer);   // 80 ms staging wants its ticks on time
    QObject::connect(&timer_, &QTimer::timeout, [this] { Fire(); });
}

void QtGameTimer::SetPeriod(int ms) {
    ms = ms > 0 ? ms : 0;
    period_ = ms;
    if (QThread::currentThread() == timer_.thread()) {
        Apply(ms);
    } else {
        QMetaObject::invokeMethod(&timer_, [this, ms] { Apply(ms); }, Qt::QueuedConnection);
    }
}

void QtGameTimer::Apply(int ms) {
    if (ms > 0) {
        timer_.start(ms);
    } else {
        timer_.stop();
    }
}

}  // namespace lc
