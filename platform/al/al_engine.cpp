/*
 * Opens OpenAL devices and gives each one context under an engine that owns both. Playback engines
 * are shared through a static weak pointer. Loopback engines are made anew on every call and mix
 * only in RenderStereo. Every AL call is meant to run inside a Scope. A Scope holds the engine's
 * recursive mutex and makes the engine's context the thread's own, so nested Scopes on one thread
 * do not deadlock.
 */
#include "platform/al/al_engine.h"

namespace lc {
namespace {

// Enough sources for the bank pool, the overlapping effects and the music.
constexpr ALCint kMonoSources = 240;
constexpr ALCint kStereoSources = 16;

}  // namespace

std::shared_ptr<AlEngine> AlEngine::OpenPlayback() {
    static std::mutex openMutex;
    static std::weak_ptr<AlEngine> shared;
    // The lock keeps two first callers from opening two devices; the weak pointer lets the device
    // close once the last holder lets go.
    std::lock_guard lock(openMutex);
    if (auto engine = shared.lock()) return engine;
    ALCdevice* device = alcOpenDevice(nullptr);
    if (!device) return nullptr;
    // HRTF would colour the plain left-right panning the duels are staged with.
    const ALCint attributes[] = {ALC_HRTF_SOFT,     ALC_FALSE,      ALC_MONO_SOURCES, kMonoSources,
                                 ALC_STEREO_SOURCES, kStereoSources, 0};
    auto engine = Make(device, attributes, false);
    shared = engine;
    return engine;
}

std::shared_ptr<AlEngine> AlEngine::OpenLoopback(int sampleRate) {
    ALCdevice* device = alcLoopbackOpenDeviceSOFT(nullptr);
    if (!device) return nullptr;
    // Checked first, so an unsupported rate yields null rather than a context that fails later.
    if (!alcIsRenderFormatSupportedSOFT(device, sampleRate, ALC_STEREO_SOFT, ALC_FLOAT_SOFT)) {
        alcCloseDevice(device);
        return nullptr;
    }
    // Float output: 16-bit output would be dithered, and silence would not read as zero.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                                 ALC_FREQUENCY,            sampleRate,      ALC_HRTF_SOFT,        ALC_FALSE,
                                 ALC_MONO_SOURCES,         kMonoSources,    ALC_STEREO_SOURCES,   kStereoSources,
                                 0};
    return Make(device, attributes, true);
}

std::shared_ptr<AlEngine> AlEngine::Make(ALCdevice* device, const ALCint* attributes, bool loopback) {
    // On failure the device is closed here, so callers never close it themselves.
    ALCcontext* context = alcCreateContext(device, attributes);
    if (!context) {
        alcCloseDevice(device);
        return nullptr;
    }
    return std::shared_ptr<AlEngine>(new AlEngine(device, context, loopback));
}

AlEngine::AlEngine(ALCdevice* device, ALCcontext* context, bool loopback)
    : device_(device), context_(context), loopback_(loopback) {}

AlEngine::~AlEngine() {
    // Waits for any Scope or render in progress. The context is then detached from this thread,
    // and from the process if it is current there, before it is destroyed.
    std::lock_guard lock(mutex_);
    alcSetThreadContext(nullptr);
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
    alcCloseDevice(device_);
}

// The lock is taken before the context is set, so the context stays this thread's own for as long
// as the Scope lives.
AlEngine::Scope::Scope(AlEngine& engine) : lock_(engine.mutex_) { alcSetThreadContext(engine.context_); }

void AlEngine::RenderStereo(float* out, int frames) {
    std::lock_guard lock(mutex_);
    // A playback engine ignores the call; zero or negative frames render nothing.
    if (loopback_ && frames > 0) alcRenderSamplesSOFT(device_, out, frames);
}

}  // namespace lc
