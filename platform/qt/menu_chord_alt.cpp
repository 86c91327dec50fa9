#include "platform/qt/menu_chord_alt.h"

#include <QGuiApplication>
#include <QKeyEvent>

namespace lc {

bool MenuChordAlt::eventFilter(QObject* watched, QEvent* event) {
    switch (event->type()) {
        case QEvent::Show:
            // The modifiers of the last key handled: the chord's, when a shortcut opened it.
            if (QGuiApplication::keyboardModifiers() & Qt::AltModifier)
                openedWithAlt_.insert(watched);
            else
                openedWithAlt_.erase(watched);
            return false;
        case QEvent::Hide: openedWithAlt_.erase(watched); return false;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() != Qt::Key_Alt || !openedWithAlt_.contains(watched)) return false;
            // The chord's own Alt, pressed before the menu opened or let go: from now on Alt is
            // the player's again.
            openedWithAlt_.erase(watched);
            return event->type() == QEvent::KeyPress;
        }
        default: return false;
    }
}

}  // namespace lc
