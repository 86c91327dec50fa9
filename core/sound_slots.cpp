#include "core/sound_slots.h"

namespace lc {

std::string VoiceClipName(int voice, VoiceClip clip) {
    static const char* const kSuffixes[] = {"_hey", "_shout", "_roar", "_yell", "_die"};
    return "p" + std::to_string(voice) + kSuffixes[static_cast<int>(clip) - 1];
}

std::string MarchSoundName(int n) { return "move" + std::to_string(n); }

}  // namespace lc
