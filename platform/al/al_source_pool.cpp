/*
 * Keeps a growing list of sources up to a limit and hands them out as claims. A claim holds an
 * index and a generation. Take and Release bump the entry's generation, so any older claim on that
 * entry gets 0 from SourceOf. A logical clock records when each entry was taken or last started,
 * and Acquire uses it to steal the least recent source.
 */
#include "platform/al/al_source_pool.h"

namespace lc {

AlSourcePool::~AlSourcePool() {
    auto scope = engine_->Use();
    for (Entry& entry : entries_) {
        alSourceStop(entry.source);
        alDeleteSources(1, &entry.source);
    }
}

bool AlSourcePool::Playing(const Entry& entry) const {
    ALint state = AL_STOPPED;
    alGetSourcei(entry.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

AlSourcePool::Claim AlSourcePool::Acquire() {
    int idle = -1;
    int oldest = -1;
    for (int i = 0; i < static_cast<int>(entries_.size()); ++i) {
        const Entry& entry = entries_[i];
        // An unclaimed entry is taken at once. Among claimed entries, the scan keeps the
        // earliest-started silent one and the earliest-started playing one.
        if (!entry.claimed) return Take(i);
        if (!Playing(entry)) {
            if (idle < 0 || entry.started < entries_[idle].started) idle = i;
        } else if (oldest < 0 || entry.started < entries_[oldest].started) {
            oldest = i;
        }
    }
    if (idle >= 0) return Take(idle);
    // A new source is tried only when no claimed source is silent. If the device refuses, the
    // oldest playing one is stolen instead.
    if (static_cast<int>(entries_.size()) < limit_) {
        alGetError();
        ALuint source = 0;
        alGenSources(1, &source);
        if (alGetError() == AL_NO_ERROR) {
            entries_.push_back({source});
            return Take(static_cast<int>(entries_.size()) - 1);
        }
    }
    return oldest >= 0 ? Take(oldest) : Claim{};
}

AlSourcePool::Claim AlSourcePool::Take(int index) {
    Entry& entry = entries_[index];
    const ALuint s = entry.source;
    alSourceStop(s);
    // Detaching here lets the next holder attach its own buffer and frees the old buffer's use.
    alSourcei(s, AL_BUFFER, 0);
    // Panned by position around the listener, never by distance.
    alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
    alSourcef(s, AL_ROLLOFF_FACTOR, 0.0f);
    alSourcei(s, AL_LOOPING, AL_FALSE);
    alSourcef(s, AL_GAIN, 1.0f);
    alSourcef(s, AL_PITCH, 1.0f);
    alSource3f(s, AL_POSITION, 0.0f, 0.0f, -1.0f);
    entry.claimed = true;
    // Bumping the generation cuts off the previous holder's claim.
    entry.started = ++clock_;
    return {index, ++entry.generation};
}

ALuint AlSourcePool::SourceOf(const Claim& claim) const {
    if (claim.index < 0 || claim.index >= static_cast<int>(entries_.size())) return 0;
    const Entry& entry = entries_[claim.index];
    return entry.claimed && entry.generation == claim.generation ? entry.source : 0;
}

void AlSourcePool::Start(const Claim& claim) {
    const ALuint source = SourceOf(claim);
    if (!source) return;
    // Restamping the entry makes a replayed source count as recent, so Acquire steals it last.
    entries_[claim.index].started = ++clock_;
    alSourceStop(source);
    alSourcePlay(source);
}

void AlSourcePool::Release(Claim& claim) {
    if (const ALuint source = SourceOf(claim)) {
        alSourceStop(source);
        alSourcei(source, AL_BUFFER, 0);
        Entry& entry = entries_[claim.index];
        entry.claimed = false;
        // The caller's claim is reset; any copy made earlier reads 0 from now on.
        ++entry.generation;
    }
    claim = {};
}

}  // namespace lc
