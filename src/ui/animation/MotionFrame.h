#pragma once
// Where a view stands in a change that brings it in or takes it away: its
// opacity, its scale about its own centre and how far it sits below its
// place (logical pixels). The default is the view as laid out.
struct MotionFrame {
    double opacity = 1;
    double scale = 1;
    double offsetY = 0;

    bool operator==(const MotionFrame&) const = default;
    bool isIdentity() const { return *this == MotionFrame{}; }

    // `from` at progress 0, `to` at 1, each value in a straight line between.
    static MotionFrame mix(const MotionFrame& from, const MotionFrame& to, double progress)
    {
        const auto line = [progress](double a, double b) { return a + (b - a) * progress; };
        return {.opacity = line(from.opacity, to.opacity),
                .scale = line(from.scale, to.scale),
                .offsetY = line(from.offsetY, to.offsetY)};
    }
};
