#pragma once
// Lowers other audio while the user dictates and puts it back afterwards.
class AudioDucking {
public:
    virtual ~AudioDucking() = default;
    virtual void duck() = 0;
    virtual void restore() = 0;
};
