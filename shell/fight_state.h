#pragma once
// Whether the player is fighting, and the keys that taunt while he is.
#include "platform/window_model.h"

namespace lc {

// A player duel (state 1) or a task or beast battle (state 5).
inline bool IsInFight(int state) { return state == 1 || state == 5; }

// Ctrl alone (a taunt) or Shift alone (an emoticon) with a digit key, in a player duel.
inline bool IsTauntKey(int keyCode, int modifiers) {
    return (modifiers == kModCtrl || modifiers == kModShift) && keyCode >= vk::k0 && keyCode <= vk::k0 + 9;
}

}  // namespace lc
