#pragma once
// Sound effects by name from the sounds folder and the background music from the music folder.
#include <filesystem>
#include <string>

#include "platform/audio_output.h"

namespace lc {

struct Game;

// The menu item whose check mark turns the music off.
inline constexpr const char* kMusicStopMenu = "停止(&P)";

// The volume (0 to 100, each channel) that a piece starts at when the player has not set one.
inline constexpr int kDefaultMusicVolume = 25;

// runFolder/folder/name.extension: an empty folder is "sounds", a folder of one space is the
// run folder itself; an empty extension is "wav".
std::filesystem::path SoundEffectPath(const std::filesystem::path& runFolder, const std::string& name,
                                      const std::string& folder = "", const std::string& extension = "");

void PlaySoundEffect(AudioOutput& audio, const std::filesystem::path& runFolder, const std::string& name,
                     bool loop = false, const std::string& folder = "", const std::string& extension = "");

// The one operation on the music player: 1 pause/resume, 2 stop, 3 louder, 4 softer, 5 close,
// 0 or below open name (folder "music", extension "mp3" by default), and for 0 also play.
void ControlMusic(AudioOutput& audio, const std::filesystem::path& runFolder, const std::string& name, int action,
                  int step = 0, const std::string& folder = "", const std::string& extension = "");

// Switches the music to the named piece; it stays open and silent while musicStopped (the
// check mark of the menu item that turns music off).
void PlayMusic(AudioOutput& audio, const std::filesystem::path& runFolder, const std::string& name,
               bool musicStopped);

// The game's own calls: the instance's run folder and audio, and for music the check mark of
// the menu item "停止(&P)".
void PlaySoundEffect(Game& game, const std::string& name);
void PlayMusic(Game& game, const std::string& name);

}  // namespace lc
