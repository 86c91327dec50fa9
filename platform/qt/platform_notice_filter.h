#pragma once
// Keeps the Qt platform plugins' notices about features they lack (offscreen has no size hints
// and no raise(); a session without XDG_RUNTIME_DIR gets a default one) off the terminal, so that
// what the program prints there is its own. Every other message goes on as before.
namespace lc {

void InstallPlatformNoticeFilter();

}  // namespace lc
