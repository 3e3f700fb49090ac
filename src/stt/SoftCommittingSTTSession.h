#pragma once
// A session that can close stretches of audio as finished pieces while the
// recording goes on, and can finish on audio it already committed.
#include "stt/STTSession.h"

class SoftCommittingSTTSession : public virtual STTSession {
public:
    virtual bool supportsSoftCommit() const = 0;
    virtual bool supportsSpeculativeFinish() const = 0;
    virtual void softCommit() = 0;
    // tailCovered: the audio after the last commit needs no commit of its own.
    virtual void finishCommitted(bool tailCovered) = 0;
};
