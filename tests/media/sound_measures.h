#pragma once
// Measures of a sound file, so that tests judge the made sounds as a listener would: by their
// loudness, length, pitch and spectrum, never by their names or bytes.
#include <array>
#include <filesystem>
#include <string>
#include <vector>

namespace lc::testing {

// A file read whole through libsndfile (WAV and MP3 alike), its channels mixed down to one.
struct Clip {
    int rate = 0;
    int channels = 0;
    int format = 0;  // libsndfile's format of the file
    std::vector<float> samples;
    std::string error;  // empty when the file read

    bool Read() const { return error.empty(); }
    double Seconds() const { return rate > 0 ? double(samples.size()) / rate : 0; }
};
Clip ReadClip(const std::filesystem::path& path);

// Decibels of a mean square (full-scale square wave = 0 dB); silence reads -200.
double Decibels(double meanSquare);

// The loudness of a clip, in dB of full scale: the mean power of its 50 ms blocks that lie
// within 10 dB of the loudest block (a clip shorter than a block is one block). The pauses
// between words, the swell of a cry and the dying tail of a bell count for nothing, so a short
// cry and a long sentence said as loudly measure the same.
double GatedLevel(const Clip& clip);

// The clip as the ear weighs it: through the K-weighting of ITU-R BS.1770 (a shelf that lifts
// what lies above 1.5 kHz by 4 dB, a high-pass at 38 Hz), designed for the clip's own rate.
Clip EarWeighted(const Clip& clip);

// The loudness of a clip as a listener hears it: GatedLevel of the ear-weighted clip. Rumble
// below hearing counts for nothing here, so a sound whose power lies there measures quiet.
double EarLevel(const Clip& clip);

// The integrated loudness of a clip by ITU-R BS.1770, in LUFS: the ear-weighted clip in blocks of
// 400 ms every 100 ms and one more that ends where the clip ends (a clip shorter than a block is
// one block), the blocks under -70 LUFS left out and then those more than 10 LU under the mean
// of the rest. Unlike EarLevel it weighs the whole body of a sound: a sound that is loud for a
// moment and quiet the rest of the time measures quiet.
double IntegratedLoudness(const Clip& clip);

// The share (0 to 1) of a clip's energy that lies below hz.
double EnergyShareBelow(const Clip& clip, double hz);

// The energy of a clip between two frequencies (Hz), summed over its 46 ms frames, in dB: the
// difference of two bands of one clip tells how strong the one is against the other.
double BandLevel(const Clip& clip, double fromHz, double toHz);

// The mean power of the stretch from..to (seconds), in dB of full scale.
double LevelOver(const Clip& clip, double from, double to);

// The largest absolute sample of a stretch of samples, in dB of full scale.
double PeakOver(const Clip& clip, size_t first, size_t count);

// The times (seconds) at which a clip's sound sets in anew: the 10 ms frames whose level lies 10 dB
// or more above the quietest of the 50 ms before them and within 30 dB of the loudest frame, the
// first of each rise. A footstep, a syllable, a blow each set in once.
std::vector<double> Onsets(const Clip& clip);

// The pitch (Hz) of each 10 ms hop of a stretch of samples, 0 where it is not voiced: YIN's
// cumulative mean normalised difference over a 25 ms window, its first dip below 0.3 (else its
// deepest, below 0.6) between 50 and 500 Hz, refined between its neighbours. Frames under -40 dB
// of full scale are unvoiced.
std::vector<double> PitchTrack(const std::vector<float>& samples, int rate, size_t first = 0, size_t count = SIZE_MAX);

// The pitch (Hz) of each 10 ms hop of a stretch where it is clearly voiced, 0 elsewhere: as
// PitchTrack, but only where YIN's dip lies below 0.2 (four fifths of the frame's power and more
// repeats at its period; a breathy or rough frame, or one that sounds two pitches at once, as a
// voice over its own echo does, lies higher) and the frame within 20 dB of the stretch's loudest
// (a quiet tail or echo counts for nothing).
std::vector<double> ClearPitchTrack(const std::vector<float>& samples, int rate, size_t first = 0,
                                    size_t count = SIZE_MAX);

// The pitch of a stretch (Hz): the median of its voiced frames; 0 when nothing in it is voiced.
double PitchOver(const std::vector<float>& samples, int rate, size_t first = 0, size_t count = SIZE_MAX);

// The strongest frequency (Hz) of a stretch: the peak of its magnitude spectrum.
double StrongestFrequency(const Clip& clip, double from, double to);

// A spectral fingerprint: the clip cut into 46 ms frames (hop 23 ms at 22.05 kHz; 1024 and
// 512 samples at any rate), each frame's energy in 24 bands spaced evenly on a log scale from
// 80 Hz to 10 kHz, in dB below the clip's loudest band of any frame, floored at -50 dB.
struct Fingerprint {
    static constexpr int kBands = 24;
    double seconds = 0;
    std::vector<std::array<float, kBands>> frames;
};
Fingerprint FingerprintOf(const Clip& clip);

// Where a fingerprint's energy lies on the scale of pitch (Hz): the centres of its bands on a
// log scale, weighted by their energy over all its frames. A voice's formants set it more than
// its pitch does: a voice shifted up together with its formants is heard brighter.
double Brightness(const Fingerprint& print);

// How alike two fingerprints are in shape, whatever their lengths: each stretched or squeezed in
// time to 32 frames (each the mean of the frames that fall in its 32nd of the clip), then the
// correlation of the two over every band of every frame: 1 for one shape, whatever its length,
// 0 for shapes unrelated. Two takes of one noise score about 0.99.
double ShapeLikeness(const Fingerprint& a, const Fingerprint& b);

// How far apart two fingerprints are: the mean absolute difference (dB) over the frames that
// both have and the bands where either is above the floor; clips whose lengths differ by more
// than a tenth are far apart by that alone (a large value).
double FingerprintDistance(const Fingerprint& a, const Fingerprint& b);

}  // namespace lc::testing
