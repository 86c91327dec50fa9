#include "audio/sound_effects.h"

#include "core/game.h"

namespace lc {
namespace {

std::filesystem::path FilePath(const std::filesystem::path& runFolder, const std::string& defaultFolder,
                               const std::string& name, const std::string& folder, const std::string& extension,
                               const std::string& defaultExtension) {
    std::filesystem::path path = runFolder;
    if (folder.empty()) path /= defaultFolder;
    else if (folder != " ") path /= folder;
    return path / (name + "." + (extension.empty() ? defaultExtension : extension));
}

void ChangeVolume(AudioOutput& audio, int delta) {
    for (int channel = 0; channel < 2; ++channel) audio.SetVolume(channel, audio.GetVolume(channel) + delta);
}

}  // namespace

std::filesystem::path SoundEffectPath(const std::filesystem::path& runFolder, const std::string& name,
                                      const std::string& folder, const std::string& extension) {
    return FilePath(runFolder, "sounds", name, folder, extension, "wav");
}

void PlaySoundEffect(AudioOutput& audio, const std::filesystem::path& runFolder, const std::string& name, bool loop,
                     const std::string& folder, const std::string& extension) {
    audio.PlayEffect(SoundEffectPath(runFolder, name, folder, extension), loop);
}

void ControlMusic(AudioOutput& audio, const std::filesystem::path& runFolder, const std::string& name, int action,
                  int step, const std::string& folder, const std::string& extension) {
    switch (action) {
        case 1: {
            int state = audio.GetMusicState();
            if (state == AudioOutput::kPlaying) audio.PauseMusic();
            else if (state == AudioOutput::kPaused || state == AudioOutput::kStopped) audio.PlayMusic();
            return;
        }
        case 2: audio.StopMusic(); return;
        case 3: ChangeVolume(audio, step == 0 ? 5 : step); return;
        case 4: ChangeVolume(audio, -(step == 0 ? 5 : step)); return;
        case 5: audio.CloseMusic(); return;
        default:
            if (action > 0) return;
            if (!name.empty()) audio.OpenMusic(FilePath(runFolder, "music", name, folder, extension, "mp3"));
            if (action == 0) audio.PlayMusic();
    }
}

void PlayMusic(AudioOutput& audio, const std::filesystem::path& runFolder, const std::string& name,
               bool musicStopped) {
    ControlMusic(audio, runFolder, "", 5);
    ControlMusic(audio, runFolder, name, -1);
    if (audio.GetVolume(0) == 100 && audio.GetVolume(1) == 100) {
        audio.SetVolume(0, kDefaultMusicVolume);
        audio.SetVolume(1, kDefaultMusicVolume);
    }
    if (!musicStopped) ControlMusic(audio, runFolder, "", 0);
}

void PlaySoundEffect(Game& game, const std::string& name) {
    PlaySoundEffect(game.platform.audio, game.platform.runFolder, name);
}

void PlayMusic(Game& game, const std::string& name) {
    PlayMusic(game.platform.audio, game.platform.runFolder, name, game.platform.window.MenuChecked(kMusicStopMenu));
}

}  // namespace lc
