#pragma once
// Whether the microphone test's levels prove that the microphone hears the
// user: three audible samples in a row. Silence between spikes starts the
// count again; samples taken while no test runs, and levels that are not a
// real reading (not finite, below 0 or above 1), neither count nor break a
// run. Once heard, later silence keeps the proof; only `reset` drops it.
class OnboardingMicrophoneEvidence {
public:
    // A level above this counts as audible.
    static constexpr float audibleLevel = 0.04f;
    static constexpr int samplesNeeded = 3;

    int audibleSamples() const { return m_audibleSamples; }
    bool heardAudio() const { return m_heardAudio; }

    void receive(float level, bool testing);
    void reset();

    bool operator==(const OnboardingMicrophoneEvidence&) const = default;

private:
    int m_audibleSamples = 0;
    bool m_heardAudio = false;
};
