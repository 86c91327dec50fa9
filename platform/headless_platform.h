#pragma once
// Every service of an instance in its headless form, for tests: the window model without a
// view, scripted dialogs, a timer that ticks on request, recording clipboard, links and sound,
// and a clock that stands still.
#include "platform/platform.h"

namespace lc {

struct HeadlessPlatform {
    explicit HeadlessPlatform(std::filesystem::path runFolder, Settings settings = {})
        : platform{window, dialogs, timer, clipboard, links, audio, clock, std::move(runFolder), std::move(settings), {}} {}

    WindowModel window;
    ScriptedDialogs dialogs;
    ManualTimer timer;
    RecordingClipboard clipboard;
    RecordingLinkLauncher links;
    RecordingAudioOutput audio;
    FixedClock clock;
    Platform platform;
};

}  // namespace lc
