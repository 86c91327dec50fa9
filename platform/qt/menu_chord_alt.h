#pragma once
// The Alt of the chord that opened a menu (Alt+F) does not close it. While a screen reader
// runs, Qt holds every key until the reader has seen it, but a menu's shortcut acts at once:
// from a quick chord the Alt press then reaches the menu after it opened, and a menu takes an
// Alt press for the player's wish to close it. So a menu opened while Alt was down passes by
// the first Alt press it gets, until Alt has come up.
#include <QObject>

#include <unordered_set>

namespace lc {

class MenuChordAlt : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on each QMenu.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    std::unordered_set<QObject*> openedWithAlt_;
};

}  // namespace lc
