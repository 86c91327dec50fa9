/*
 * Opens a sound file through libsndfile and checks its shape. It reads 16-bit frames into a reused
 * raw_ buffer, then converts them to stereo or to mono. ReadWave uses a WAV-only file to collect a
 * whole bounded sound, and the music stream reads any format in pieces.
 */
#include "platform/al/sound_file.h"

#include <sndfile.h>

#include <algorithm>

namespace lc {

SoundFile::SoundFile(const std::filesystem::path& path, bool wavOnly) {
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (!file) return;
    // WAV and WAVEX both count as RIFF WAVE.
    const int major = info.format & SF_FORMAT_TYPEMASK;
    const bool wave = major == SF_FORMAT_WAV || major == SF_FORMAT_WAVEX;
    // A file rejected here is closed, and file_ stays null, so every read returns 0.
    if (info.channels < 1 || info.channels > 64 || info.samplerate < 1000 || info.samplerate > 384000 ||
        (wavOnly && !wave)) {
        sf_close(file);
        return;
    }
    file_ = file;
    channels_ = info.channels;
    sampleRate_ = info.samplerate;
}

SoundFile::~SoundFile() {
    if (file_) sf_close(file_);
}

int SoundFile::ReadFrames(int frames) {
    // A closed file, or zero or negative frames, reads nothing.
    if (!file_ || frames <= 0) return 0;
    raw_.resize(static_cast<size_t>(frames) * channels_);
    const sf_count_t got = sf_readf_short(file_, raw_.data(), frames);
    // A negative count from libsndfile becomes 0.
    return got > 0 ? static_cast<int>(got) : 0;
}

int SoundFile::ReadStereo(int16_t* out, int frames) {
    const int got = ReadFrames(frames);
    for (int i = 0; i < got; ++i) {
        const int16_t* frame = &raw_[static_cast<size_t>(i) * channels_];
        out[2 * i] = frame[0];
        // Channels past the second are dropped; a mono file is copied to both sides.
        out[2 * i + 1] = channels_ > 1 ? frame[1] : frame[0];
    }
    return got;
}

int SoundFile::ReadMono(int16_t* out, int frames) {
    const int got = ReadFrames(frames);
    for (int i = 0; i < got; ++i) {
        const int16_t* frame = &raw_[static_cast<size_t>(i) * channels_];
        int sum = 0;
        for (int c = 0; c < channels_; ++c) sum += frame[c];
        // The sum is kept in an int so it cannot overflow 16 bits. The stereo frame (1000, -3000)
        // gives -1000, and the division truncates toward zero.
        out[i] = static_cast<int16_t>(sum / channels_);
    }
    return got;
}

bool SoundFile::Rewind() { return file_ && sf_seek(file_, 0, SEEK_SET) == 0; }

WaveSound ReadWave(const std::filesystem::path& path, int maxSeconds, bool mono) {
    WaveSound sound;
    SoundFile file(path, true);
    if (!file.Opened()) return sound;
    sound.channels = mono || file.Channels() == 1 ? 1 : 2;
    // Read in pieces: the header's frame count is not trusted.
    const size_t limit = static_cast<size_t>(file.SampleRate()) * maxSeconds;
    constexpr int kPiece = 16384;
    size_t frames = 0;
    while (frames < limit) {
        const int want = static_cast<int>(std::min<size_t>(kPiece, limit - frames));
        sound.samples.resize((frames + want) * sound.channels);
        int16_t* at = sound.samples.data() + frames * sound.channels;
        const int got = sound.channels == 1 ? file.ReadMono(at, want) : file.ReadStereo(at, want);
        frames += got;
        // A short read means the end of the file or an error.
        if (got < want) break;
    }
    // Trims the space reserved for the last, partly filled piece.
    sound.samples.resize(frames * sound.channels);
    // With no frames the rate stays 0, and the samples are empty.
    if (frames > 0) sound.sampleRate = file.SampleRate();
    return sound;
}

}  // namespace lc
