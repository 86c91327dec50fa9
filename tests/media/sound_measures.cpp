#include "sound_measures.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>

namespace lc::testing {
namespace {

// In-place radix-2 FFT; the size is a power of two.
void Fft(std::vector<std::complex<double>>& x) {
    const size_t n = x.size();
    for (size_t i = 1, j = 0; i < n; ++i) {
        size_t bit = n >> 1;
        for (; j & bit; bit >>= 1) j ^= bit;
        j ^= bit;
        if (i < j) std::swap(x[i], x[j]);
    }
    for (size_t len = 2; len <= n; len <<= 1) {
        const std::complex<double> step = std::polar(1.0, -2 * std::numbers::pi / double(len));
        for (size_t i = 0; i < n; i += len) {
            std::complex<double> w = 1;
            for (size_t k = 0; k < len / 2; ++k, w *= step) {
                const std::complex<double> u = x[i + k], v = x[i + k + len / 2] * w;
                x[i + k] = u + v;
                x[i + k + len / 2] = u - v;
            }
        }
    }
}

// The power spectrum of samples [first, first + size) under a Hann window, zero beyond the clip.
std::vector<double> PowerSpectrum(const std::vector<float>& samples, size_t first, size_t size) {
    std::vector<std::complex<double>> x(size);
    for (size_t i = 0; i < size && first + i < samples.size(); ++i)
        x[i] = samples[first + i] * (0.5 - 0.5 * std::cos(2 * std::numbers::pi * double(i) / double(size)));
    Fft(x);
    std::vector<double> power(size / 2);
    for (size_t i = 0; i < size / 2; ++i) power[i] = std::norm(x[i]);
    return power;
}

// One second-order section, b0 b1 b2 over a0 a1 a2 as the bilinear transform gives them.
struct Biquad {
    double b0, b1, b2, a0, a1, a2;
};

void Filter(std::vector<float>& samples, const Biquad& f) {
    double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
    for (float& sample : samples) {
        const double x = sample, y = (f.b0 * x + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2) / f.a0;
        x2 = x1, x1 = x, y2 = y1, y1 = y;
        sample = static_cast<float>(y);
    }
}

// The fingerprint's bands: evenly spaced on a log scale between these (Hz).
constexpr double kPrintLowest = 80, kPrintHighest = 10000;

}  // namespace

Clip ReadClip(const std::filesystem::path& path) {
    Clip clip;
    SF_INFO info{};
    SNDFILE* file = sf_open(path.c_str(), SFM_READ, &info);
    if (file == nullptr) {
        clip.error = sf_strerror(nullptr);
        return clip;
    }
    clip.rate = info.samplerate;
    clip.channels = std::max(1, info.channels);
    clip.format = info.format;
    std::vector<float> block(4096 * clip.channels);
    for (sf_count_t got; (got = sf_readf_float(file, block.data(), 4096)) > 0;)
        for (sf_count_t i = 0; i < got; ++i) {
            double sum = 0;
            for (int c = 0; c < clip.channels; ++c) sum += block[i * clip.channels + c];
            clip.samples.push_back(static_cast<float>(sum / clip.channels));
        }
    sf_close(file);
    return clip;
}

double Decibels(double meanSquare) { return meanSquare > 0 ? 10 * std::log10(meanSquare) : -200; }

double GatedLevel(const Clip& clip) {
    const size_t block = std::max<size_t>(1, clip.rate / 20);
    std::vector<double> powers;
    for (size_t start = 0; start == 0 || start + block <= clip.samples.size(); start += block) {
        const size_t end = std::min(clip.samples.size(), start + block);
        double sum = 0;
        for (size_t i = start; i < end; ++i) sum += double(clip.samples[i]) * clip.samples[i];
        powers.push_back(end > start ? sum / double(end - start) : 0);
    }
    const double loudest = *std::max_element(powers.begin(), powers.end());
    double sum = 0;
    int counted = 0;
    for (double p : powers)
        if (p >= loudest / 10) sum += p, ++counted;
    // A square wave of full scale has a mean square of 1 (0 dB).
    return Decibels(counted ? sum / counted : 0);
}

Clip EarWeighted(const Clip& clip) {
    Clip weighted = clip;
    if (clip.rate <= 0) return weighted;
    // The two stages of BS.1770's pre-filter, from their analogue prototypes (f0, gain, Q) by
    // the bilinear transform, so they hold at 22.05 kHz as at 48 kHz.
    double k = std::tan(std::numbers::pi * 1681.974450955533 / clip.rate), q = 0.7071752369554196;
    const double vh = std::pow(10.0, 3.999843853973347 / 20), vb = std::pow(vh, 0.4996667741545416);
    Filter(weighted.samples, Biquad{vh + vb * k / q + k * k, 2 * (k * k - vh), vh - vb * k / q + k * k,
                                    1 + k / q + k * k, 2 * (k * k - 1), 1 - k / q + k * k});
    k = std::tan(std::numbers::pi * 38.13547087602444 / clip.rate), q = 0.5003270373238773;
    Filter(weighted.samples, Biquad{1, -2, 1, 1 + k / q + k * k, 2 * (k * k - 1), 1 - k / q + k * k});
    return weighted;
}

double EarLevel(const Clip& clip) { return GatedLevel(EarWeighted(clip)); }

double IntegratedLoudness(const Clip& clip) {
    const Clip weighted = EarWeighted(clip);
    const std::vector<float>& x = weighted.samples;
    if (clip.rate <= 0 || x.empty()) return -200;
    const size_t block = std::min(x.size(), static_cast<size_t>(0.4 * clip.rate)), hop = clip.rate / 10;
    std::vector<size_t> starts;
    for (size_t at = 0; at + block <= x.size(); at += hop) starts.push_back(at);
    if (starts.back() + block < x.size()) starts.push_back(x.size() - block);
    auto lufs = [](double meanSquare) { return -0.691 + Decibels(meanSquare); };
    std::vector<double> blocks;
    for (size_t at : starts) {
        double sum = 0;
        for (size_t i = at; i < at + block; ++i) sum += double(x[i]) * x[i];
        if (lufs(sum / double(block)) > -70) blocks.push_back(sum / double(block));
    }
    if (blocks.empty()) return -200;
    double mean = 0;
    for (double b : blocks) mean += b / double(blocks.size());
    double sum = 0;
    int kept = 0;
    for (double b : blocks)
        if (lufs(b) > lufs(mean) - 10) sum += b, ++kept;
    return lufs(sum / kept);
}

double EnergyShareBelow(const Clip& clip, double hz) {
    if (clip.rate <= 0 || clip.samples.empty()) return 0;
    // An eighth-order Butterworth low-pass (four sections): 16 dB down at 1.25 hz, 28 dB at
    // 1.5 hz, so what lies just above counts a little, never less than what lies below.
    std::vector<float> low = clip.samples;
    const double k = std::tan(std::numbers::pi * hz / clip.rate);
    for (const double q : {0.50979558, 0.60134489, 0.89997622, 2.56291545})
        Filter(low, Biquad{k * k, 2 * k * k, k * k, 1 + k / q + k * k, 2 * (k * k - 1), 1 - k / q + k * k});
    double below = 0, total = 0;
    for (size_t i = 0; i < low.size(); ++i)
        below += double(low[i]) * low[i], total += double(clip.samples[i]) * clip.samples[i];
    return total > 0 ? below / total : 0;
}

double BandLevel(const Clip& clip, double fromHz, double toHz) {
    constexpr size_t kFrame = 1024, kHop = 512;
    double energy = 0;
    for (size_t start = 0; start == 0 || start < clip.samples.size(); start += kHop) {
        const std::vector<double> power = PowerSpectrum(clip.samples, start, kFrame);
        for (size_t bin = 1; bin < power.size(); ++bin) {
            const double hz = double(bin) * clip.rate / kFrame;
            if (hz >= fromHz && hz < toHz) energy += power[bin];
        }
    }
    return Decibels(energy);
}

double LevelOver(const Clip& clip, double from, double to) {
    const size_t first = static_cast<size_t>(std::max(0.0, from) * clip.rate);
    const size_t end = std::min(clip.samples.size(), static_cast<size_t>(std::max(0.0, to) * clip.rate));
    if (end <= first) return -200;
    double sum = 0;
    for (size_t i = first; i < end; ++i) sum += double(clip.samples[i]) * clip.samples[i];
    return Decibels(sum / double(end - first));
}

double PeakOver(const Clip& clip, size_t first, size_t count) {
    double peak = 0;
    for (size_t i = first; i < clip.samples.size() && i - first < count; ++i)
        peak = std::max(peak, double(std::fabs(clip.samples[i])));
    return Decibels(peak * peak);
}

std::vector<double> Onsets(const Clip& clip) {
    constexpr double kRise = 10, kRange = 30;
    constexpr size_t kBefore = 5;  // frames: 50 ms
    const size_t frame = std::max(1, clip.rate / 100);
    std::vector<double> levels;
    for (size_t at = 0; at + frame <= clip.samples.size(); at += frame) {
        double sum = 0;
        for (size_t i = at; i < at + frame; ++i) sum += double(clip.samples[i]) * clip.samples[i];
        levels.push_back(Decibels(sum / double(frame)));
    }
    const double loudest = levels.empty() ? -200 : *std::max_element(levels.begin(), levels.end());
    std::vector<double> onsets;
    bool rising = false;
    for (size_t f = 0; f < levels.size(); ++f) {
        const double quietest =  // before the clip lies silence
            f < kBefore ? -200 : *std::min_element(levels.begin() + long(f - kBefore), levels.begin() + long(f));
        const bool sets = levels[f] >= quietest + kRise && levels[f] >= loudest - kRange;
        if (sets && !rising) onsets.push_back(double(f * frame) / clip.rate);
        rising = sets;
    }
    return onsets;
}

namespace {

// YIN's pitch of each 10 ms hop of a stretch, 0 where it is not voiced: its cumulative mean
// normalised difference over a 25 ms window, its first dip below `threshold` (else, when
// `loosest` is higher, its deepest below that) between 50 and 500 Hz, refined between its
// neighbours. Frames under -40 dB of full scale, or more than `range` dB under the stretch's
// loudest frame, are unvoiced.
std::vector<double> Yin(const std::vector<float>& samples, int rate, size_t first, size_t count, double threshold,
                        double loosest, double range) {
    const size_t end = count > samples.size() - std::min(first, samples.size()) ? samples.size() : first + count;
    const size_t window = rate / 40, hop = rate / 100, shortest = rate / 500, longest = rate / 50;
    constexpr double kQuietest = 1e-4;  // -40 dB
    std::vector<double> powers;
    for (size_t start = first; start + window + longest + 1 < end; start += hop) {
        double energy = 0;
        for (size_t i = 0; i < window; ++i) energy += double(samples[start + i]) * samples[start + i];
        powers.push_back(energy / double(window));
    }
    const double loudest = powers.empty() ? 0 : *std::max_element(powers.begin(), powers.end());
    const double quietest = std::max(kQuietest, loudest * std::pow(10.0, -range / 10));
    std::vector<double> track;
    std::vector<double> d(longest + 2);
    for (size_t frame = 0; frame < powers.size(); ++frame) {
        const size_t start = first + frame * hop;
        if (powers[frame] < quietest) {
            track.push_back(0);
            continue;
        }
        // d'(lag): the squared difference of the window and its copy lag later, over its mean
        // for the lags up to there.
        double running = 0;
        for (size_t lag = 1; lag <= longest + 1; ++lag) {
            double diff = 0;
            for (size_t i = 0; i < window; ++i) {
                const double x = double(samples[start + i]) - samples[start + i + lag];
                diff += x * x;
            }
            running += diff;
            d[lag] = running > 0 ? diff * double(lag) / running : 1;
        }
        // The first dip under the threshold; else (a voice that glides fast or croaks) the
        // deepest, when it is deep enough.
        size_t best = 0, deepest = shortest;
        for (size_t lag = shortest; lag <= longest; ++lag) {
            if (d[lag] < d[deepest]) deepest = lag;
            if (d[lag] < threshold) {
                while (lag + 1 <= longest && d[lag + 1] < d[lag]) ++lag;
                best = lag;
                break;
            }
        }
        if (best == 0 && d[deepest] < loosest) best = deepest;
        if (best == 0) {
            track.push_back(0);
            continue;
        }
        const double a = d[best - 1], b = d[best], c = d[best + 1], bend = a - 2 * b + c;
        const double lag = double(best) + (bend > 0 ? 0.5 * (a - c) / bend : 0);
        track.push_back(rate / lag);
    }
    return track;
}

}  // namespace

std::vector<double> PitchTrack(const std::vector<float>& samples, int rate, size_t first, size_t count) {
    return Yin(samples, rate, first, count, 0.3, 0.6, 200);
}

std::vector<double> ClearPitchTrack(const std::vector<float>& samples, int rate, size_t first, size_t count) {
    return Yin(samples, rate, first, count, 0.2, 0, 20);
}

double PitchOver(const std::vector<float>& samples, int rate, size_t first, size_t count) {
    std::vector<double> pitches;
    for (double pitch : PitchTrack(samples, rate, first, count))
        if (pitch > 0) pitches.push_back(pitch);
    if (pitches.empty()) return 0;
    std::nth_element(pitches.begin(), pitches.begin() + pitches.size() / 2, pitches.end());
    return pitches[pitches.size() / 2];
}

double StrongestFrequency(const Clip& clip, double from, double to) {
    const size_t first = static_cast<size_t>(std::max(0.0, from) * clip.rate);
    const size_t end = std::min(clip.samples.size(), static_cast<size_t>(std::max(0.0, to) * clip.rate));
    if (end <= first || clip.rate <= 0) return 0;
    size_t size = 1;
    while (size < std::max<size_t>(end - first, 8192)) size <<= 1;  // fine bins: 8192 and more
    std::vector<float> stretch(clip.samples.begin() + first, clip.samples.begin() + end);
    const std::vector<double> power = PowerSpectrum(stretch, 0, size);
    const size_t best = std::max_element(power.begin() + 1, power.end()) - power.begin();
    return double(best) * clip.rate / double(size);
}

Fingerprint FingerprintOf(const Clip& clip) {
    constexpr size_t kFrame = 1024, kHop = 512;
    constexpr double kFloor = -50;
    Fingerprint print;
    print.seconds = clip.Seconds();
    if (clip.rate <= 0) return print;
    // Each FFT bin's band, or -1 outside 80 Hz..10 kHz.
    std::vector<int> bandOf(kFrame / 2, -1);
    for (size_t bin = 1; bin < kFrame / 2; ++bin) {
        const double hz = double(bin) * clip.rate / kFrame;
        if (hz >= kPrintLowest && hz < kPrintHighest)
            bandOf[bin] = static_cast<int>(Fingerprint::kBands * std::log(hz / kPrintLowest) /
                                           std::log(kPrintHighest / kPrintLowest));
    }
    for (size_t start = 0; start < clip.samples.size(); start += kHop) {
        const std::vector<double> power = PowerSpectrum(clip.samples, start, kFrame);
        std::array<float, Fingerprint::kBands> frame{};
        std::array<double, Fingerprint::kBands> energy{};
        for (size_t bin = 1; bin < power.size(); ++bin)
            if (bandOf[bin] >= 0) energy[bandOf[bin]] += power[bin];
        for (int b = 0; b < Fingerprint::kBands; ++b) frame[b] = static_cast<float>(Decibels(energy[b]));
        print.frames.push_back(frame);
    }
    float loudest = -200;
    for (const auto& frame : print.frames) loudest = std::max(loudest, *std::max_element(frame.begin(), frame.end()));
    for (auto& frame : print.frames)
        for (float& value : frame) value = static_cast<float>(std::max(kFloor, double(value - loudest)));
    return print;
}

double Brightness(const Fingerprint& print) {
    double octaves = 0, weight = 0;
    for (const auto& frame : print.frames)
        for (int band = 0; band < Fingerprint::kBands; ++band) {
            const double energy = std::pow(10.0, frame[band] / 10);
            octaves += energy * std::log2(kPrintLowest * std::pow(kPrintHighest / kPrintLowest,
                                                                  (band + 0.5) / Fingerprint::kBands));
            weight += energy;
        }
    return weight > 0 ? std::exp2(octaves / weight) : 0;
}

double ShapeLikeness(const Fingerprint& a, const Fingerprint& b) {
    constexpr size_t kFrames = 32;
    auto stretched = [](const Fingerprint& print) {
        std::vector<double> cells(kFrames * Fingerprint::kBands, -50.0);  // the floor
        const size_t frames = print.frames.size();
        for (size_t f = 0; f < kFrames && frames > 0; ++f) {
            const size_t first = f * frames / kFrames, end = std::max(first + 1, (f + 1) * frames / kFrames);
            for (int band = 0; band < Fingerprint::kBands; ++band) {
                double sum = 0;
                for (size_t g = first; g < end; ++g) sum += print.frames[g][band];
                cells[f * Fingerprint::kBands + band] = sum / double(end - first);
            }
        }
        return cells;
    };
    const std::vector<double> x = stretched(a), y = stretched(b);
    double meanX = 0, meanY = 0;
    for (size_t i = 0; i < x.size(); ++i) meanX += x[i] / double(x.size()), meanY += y[i] / double(y.size());
    double xy = 0, xx = 0, yy = 0;
    for (size_t i = 0; i < x.size(); ++i)
        xy += (x[i] - meanX) * (y[i] - meanY), xx += (x[i] - meanX) * (x[i] - meanX), yy += (y[i] - meanY) * (y[i] - meanY);
    return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : (xx == yy ? 1 : 0);
}

double FingerprintDistance(const Fingerprint& a, const Fingerprint& b) {
    constexpr double kFar = 100, kFloor = -50;
    const double longer = std::max(a.seconds, b.seconds);
    if (longer <= 0 || std::fabs(a.seconds - b.seconds) > 0.1 * longer) return kFar;
    const size_t frames = std::min(a.frames.size(), b.frames.size());
    double sum = 0;
    long counted = 0;
    for (size_t f = 0; f < frames; ++f)
        for (int band = 0; band < Fingerprint::kBands; ++band) {
            const double x = a.frames[f][band], y = b.frames[f][band];
            if (x <= kFloor && y <= kFloor) continue;
            sum += std::fabs(x - y);
            ++counted;
        }
    return counted ? sum / double(counted) : 0;
}

}  // namespace lc::testing
