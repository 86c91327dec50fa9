#include "platform/qt/menu_letters.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QMenu>

#include <vector>

namespace lc {
namespace {

bool HasLetter(const QAction* action, QChar letter) {
    const QKeySequence mnemonic = QKeySequence::mnemonic(action->text());
    return !mnemonic.isEmpty() && (mnemonic[0].toCombined() & 0xffff) == letter.unicode();
}

void Press(QMenu* menu, Qt::Key key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(menu, &press);
}

// Moves the menu's current item to target as the arrow keys do, which open no submenu.
void StepTo(QMenu* menu, const QAction* target) {
    for (qsizetype step = 0; step <= menu->actions().size() && menu->activeAction() != target; ++step)
        Press(menu, Qt::Key_Down);
}

}  // namespace

bool MenuLetters::eventFilter(QObject* watched, QEvent* event) {
    auto* menu = qobject_cast<QMenu*>(watched);
    if (!menu || event->type() != QEvent::KeyPress) return false;
    const auto* key = static_cast<QKeyEvent*>(event);
    const Qt::KeyboardModifiers modifiers = key->modifiers() & ~Qt::KeypadModifier;
    // The keys that QMenu takes for letters.
    if (key->text().size() != 1 ||
        (modifiers != Qt::NoModifier && modifiers != Qt::AltModifier && modifiers != Qt::ShiftModifier))
        return false;
    const QChar letter = key->text().at(0).toUpper();
    std::vector<QAction*> sharing, on;
    for (QAction* action : menu->actions()) {
        if (!action->isVisible() || action->isSeparator() || !HasLetter(action, letter)) continue;
        sharing.push_back(action);
        if (action->isEnabled()) on.push_back(action);
    }
    // One item that is on, or none with the letter: QMenu's own way.
    if (sharing.size() == on.size() && sharing.size() <= 1) return false;
    if (on.size() == 1) {
        StepTo(menu, on.front());
        // Only the item the letter names is chosen; short of it the player presses Enter.
        if (menu->activeAction() == on.front()) Press(menu, Qt::Key_Return);
    } else if (on.size() > 1) {
        // The first one below the current item, or else round to the top.
        const QList<QAction*> all = menu->actions();
        const qsizetype current = all.indexOf(menu->activeAction());
        QAction* next = on.front();
        for (QAction* action : on)
            if (all.indexOf(action) > current) {
                next = action;
                break;
            }
        StepTo(menu, next);
    }
    return true;
}

}  // namespace lc
