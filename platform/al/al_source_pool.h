#pragma once
// The sources of the sound banks. A bank slot holds up to ten voices and the banks hold over a
// thousand slots, far more than a device has sources, yet only a few sound at a time: a voice
// claims a source when it plays and keeps it until the pool needs it for another play.
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/al/al_engine.h"

namespace lc {

class AlSourcePool {
public:
    struct Claim {
        int index = -1;
        uint64_t generation = 0;
    };

    AlSourcePool(std::shared_ptr<AlEngine> engine, int limit) : engine_(std::move(engine)), limit_(limit) {}
    AlSourcePool(const AlSourcePool&) = delete;
    AlSourcePool& operator=(const AlSourcePool&) = delete;
    ~AlSourcePool();

    AlEngine& Engine() { return *engine_; }

    // The rest runs inside the engine's scope.
    // A stopped, detached source with plain settings: an unclaimed or silent one first, else a
    // new one below the limit, else the one that started playing longest ago. Index -1 when
    // the device gives none.
    Claim Acquire();
    // The claim's source; 0 once the pool has handed it on.
    ALuint SourceOf(const Claim& claim) const;
    // Plays the claim's source from its start.
    void Start(const Claim& claim);
    // Stops and detaches the source and gives it back.
    void Release(Claim& claim);

private:
    struct Entry {
        ALuint source = 0;
        uint64_t generation = 0;
        bool claimed = false;
        uint64_t started = 0;
    };
    bool Playing(const Entry& entry) const;
    Claim Take(int index);

    std::shared_ptr<AlEngine> engine_;
    int limit_;
    std::vector<Entry> entries_;
    uint64_t clock_ = 0;
};

}  // namespace lc
