#pragma once
// One OpenAL output device and its context, shared by the effects, the music and the sound
// banks. Every AL call runs inside a Scope: it holds the engine's lock and makes the engine's
// context the calling thread's own, so that several engines (a loopback one in tests beside a
// real one) never see each other's objects.
#define AL_ALEXT_PROTOTYPES
#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <memory>
#include <mutex>

namespace lc {

class AlEngine {
public:
    // The default playback device, shared by every caller while someone holds it; null when no
    // output device can be opened (a machine without a sound card).
    static std::shared_ptr<AlEngine> OpenPlayback();
    // A device that mixes only when asked (RenderStereo), as 32-bit float stereo at sampleRate;
    // null when the library cannot render to memory.
    static std::shared_ptr<AlEngine> OpenLoopback(int sampleRate);

    AlEngine(const AlEngine&) = delete;
    AlEngine& operator=(const AlEngine&) = delete;
    ~AlEngine();

    class Scope {
    public:
        explicit Scope(AlEngine& engine);

    private:
        std::unique_lock<std::recursive_mutex> lock_;
    };
    Scope Use() { return Scope(*this); }

    // Loopback engines: mixes the next frames into out (2 floats a frame, left then right).
    void RenderStereo(float* out, int frames);

private:
    AlEngine(ALCdevice* device, ALCcontext* context, bool loopback);
    static std::shared_ptr<AlEngine> Make(ALCdevice* device, const ALCint* attributes, bool loopback);

    std::recursive_mutex mutex_;
    ALCdevice* device_;
    ALCcontext* context_;
    bool loopback_;
};

}  // namespace lc
