#pragma once
// The letter of a menu item ("(&M)") in an open menu, as a player expects it where two items of
// the menu share one: the letter moves between the items that are on, opening no submenu on the
// way, and Enter then chooses; where only one item that is on has the letter, the letter chooses
// it at once; an item that is off is never landed on. (QMenu cycles over every item with the
// letter, those that are off among them, and opens a submenu as soon as it lands on one.)
#include <QObject>

namespace lc {

class MenuLetters : public QObject {
public:
    using QObject::QObject;

protected:
    // Installed on each QMenu.
    bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace lc
