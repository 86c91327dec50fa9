#include "platform/qt/screen_reader_notices.h"

#include <QAccessibleWidget>
#include <QLabel>
#include <QStatusBar>

#include <utility>

namespace lc {
namespace {

// Notices kept after they are replaced, so that one the screen reader has not come to yet
// still holds its text when it does.
constexpr size_t kKeptNotices = 16;

class NoticeLabel : public QLabel {
public:
    explicit NoticeLabel(int number) : number(number) {}
    const int number;
    bool spoken = false;
};

class NoticeAccessible : public QAccessibleWidget {
public:
    explicit NoticeAccessible(NoticeLabel* label) : QAccessibleWidget(label, QAccessible::Notification) {}

    QString text(QAccessible::Text which) const override {
        if (which == QAccessible::Name) return Label()->text();
        // What a notice holds besides its name is asked by a reader that speaks it (the
        // toolkit's own events ask only its name, its state and its parent).
        if (which == QAccessible::Description) Label()->spoken = true;
        return QAccessibleWidget::text(which);
    }
    int childCount() const override {
        Label()->spoken = true;
        return QAccessibleWidget::childCount();
    }

private:
    NoticeLabel* Label() const { return static_cast<NoticeLabel*>(widget()); }
};

// A notice says the newest lines of what came, this many characters at most (the newest line
// whole, however long): a burst that nobody could hear out costs what its last lines cost, and
// the display box keeps it all to be read back.
constexpr qsizetype kToldAtMost = 4096;

// The newest lines of text, on one line; empty when it has none.
QString OneLine(const QString& text) {
    QStringView told(text);
    while (told.endsWith(QLatin1Char('\n'))) told.chop(1);
    if (told.size() > kToldAtMost) {
        const qsizetype lineBreak = told.indexOf(QLatin1Char('\n'), told.size() - kToldAtMost - 1);
        told = told.mid(lineBreak >= 0 ? lineBreak + 1 : told.lastIndexOf(QLatin1Char('\n')) + 1);
    }
    QStringList lines = told.toString().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (QString& line : lines) line = line.trimmed();
    lines.removeAll(QString());
    return lines.join(QStringLiteral("  "));
}

QAccessibleInterface* NoticeFactory(const QString&, QObject* object) {
    if (auto* label = dynamic_cast<NoticeLabel*>(object)) return new NoticeAccessible(label);
    return nullptr;
}

}  // namespace

ScreenReaderNotices::ScreenReaderNotices(QStatusBar* bar) : bar_(bar) {
    QAccessible::removeFactory(NoticeFactory);
    QAccessible::installFactory(NoticeFactory);
}

void ScreenReaderNotices::Restate(const QString& text) {
    const QString line = OneLine(text);
    if (line.isEmpty()) return;
    if (!line_) line_ = new QLabel;
    line_->setText(line);
    if (lineShown_) return;
    // A notice keeps its own text, for a screen reader that has not come to it yet.
    if (!notices_.empty()) bar_->removeWidget(notices_.back());
    bar_->addWidget(line_, 1);
    line_->show();
    lineShown_ = true;
}

int ScreenReaderNotices::Tell(const QString& text) {
    const QString line = OneLine(text);
    if (line.isEmpty()) return 0;
    if (!notices_.empty()) bar_->removeWidget(notices_.back());
    if (std::exchange(lineShown_, false)) bar_->removeWidget(line_);
    if (notices_.size() == kKeptNotices) {
        delete notices_.front();
        notices_.pop_front();
    }
    // Made whole before anything asks for its accessible interface, which then is a notice's.
    auto* notice = new NoticeLabel(++told_);
    notice->setText(line);
    notices_.push_back(notice);
    // Coming into view is what the screen reader speaks.
    bar_->addWidget(notice, 1);
    notice->show();
    return told_;
}

bool ScreenReaderNotices::Spoken(int notice) const {
    for (QLabel* label : notices_)
        if (auto* told = static_cast<NoticeLabel*>(label); told->number == notice) return told->spoken;
    return true;
}

}  // namespace lc
