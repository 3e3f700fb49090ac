#pragma once
// Keystrokes this application posts itself. Every event it posts carries
// `syntheticMarker` in the product's vocabulary; on X11 the events come from
// the XTest device, which the trigger-key monitor and the input watchers
// recognise as ours.
#include <QString>
#include <optional>

class SyntheticKeyboard {
public:
    static constexpr qint64 syntheticMarker = 0x56524c54'51554956; // "VRLTQUIV"

    virtual ~SyntheticKeyboard() = default;

    // Posts the paste chord (Control+V, V resolved through the current
    // keymap and group) once the user's own keys are up. With a process
    // identifier, the chord is posted only while that process owns the
    // active window. False when nothing was posted; `failure` says why.
    virtual bool postPaste(std::optional<qint32> processIdentifier, QString* failure = nullptr) = 0;

    static SyntheticKeyboard& shared();
    static void resetForTests();
};
