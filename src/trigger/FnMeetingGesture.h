#pragma once
// Recognises a triple press of the fn trigger that starts a meeting
// transcript: press, release, a second press within 0.4 s of the release,
// release, and a third press within `thirdInterval` of the second release.
// Any press held for the hold threshold ends the gesture. Times are uptime
// stamps of the trigger events; used on the main thread by the dictation
// controller.
#include "core/time/Clock.h"

#include <chrono>

class FnMeetingGesture {
public:
    static constexpr Clock::Duration secondInterval = std::chrono::milliseconds(400);
    static constexpr Clock::Duration thirdInterval = std::chrono::milliseconds(250);

    struct Step {
        enum class Kind { idle, firstDown, firstUp, secondDown, secondUp, thirdDown };
        Kind kind = Kind::idle;
        Clock::Duration at{}; // when the step was reached; zero while idle

        bool operator==(const Step&) const = default;
    };

    const Step& step() const { return m_step; }
    bool isPending() const { return m_step.kind != Step::Kind::idle; }
    bool isThirdDown() const { return m_step.kind == Step::Kind::thirdDown; }

    void begin(Clock::Duration at);
    void reset();
    bool secondDown(Clock::Duration at);
    bool thirdDown(Clock::Duration at);
    // A release: a press shorter than the hold threshold moves on (a third
    // press stays where it is); anything else returns to idle.
    Step release(Clock::Duration at, Clock::Duration holdThreshold);

private:
    Step m_step;
};
