#pragma once
// A sound file read through libsndfile as 16-bit samples: the WAV files of effects and banks
// and the music pieces (MP3 among them).
#include <cstdint>
#include <filesystem>
#include <vector>

typedef struct sf_private_tag SNDFILE;

namespace lc {

class SoundFile {
public:
    // Opened() is false for a missing or unreadable file, one of an unlikely shape (no
    // channels, a rate outside 1 kHz to 384 kHz), and with wavOnly for anything but RIFF WAVE.
    SoundFile(const std::filesystem::path& path, bool wavOnly);
    SoundFile(const SoundFile&) = delete;
    SoundFile& operator=(const SoundFile&) = delete;
    ~SoundFile();

    bool Opened() const { return file_ != nullptr; }
    int SampleRate() const { return sampleRate_; }
    int Channels() const { return channels_; }

    // Reads up to frames frames into out and returns how many came: stereo gives two samples
    // a frame (a mono file on both sides, channels past two dropped), mono one (the channels
    // averaged). 0 at the end or on a read error.
    int ReadStereo(int16_t* out, int frames);
    int ReadMono(int16_t* out, int frames);
    bool Rewind();

private:
    int ReadFrames(int frames);

    SNDFILE* file_ = nullptr;
    int channels_ = 0;
    int sampleRate_ = 0;
    std::vector<int16_t> raw_;
};

// The whole of a WAV file, at most maxSeconds long: mono, or with mono false stereo when the
// file has two channels or more. No samples when the file cannot be read or holds no sound.
struct WaveSound {
    std::vector<int16_t> samples;
    int channels = 1;
    int sampleRate = 0;
};
WaveSound ReadWave(const std::filesystem::path& path, int maxSeconds, bool mono);

}  // namespace lc
