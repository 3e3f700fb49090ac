#pragma once
// The platform seams the insertion code talks to, gathered so that tests hand
// in fakes and a virtual clock in one place. `live()` gives the desktop's own.
class Accessibility;
class Clock;
class InputActivity;
class Pasteboard;
class SyntheticKeyboard;
class Workspace;

#include <chrono>
#include <functional>

struct InsertionPlatform {
    Accessibility* accessibility = nullptr;
    Workspace* workspace = nullptr;
    Pasteboard* pasteboard = nullptr;
    SyntheticKeyboard* keyboard = nullptr;
    InputActivity* input = nullptr;
    Clock* clock = nullptr;
    // Blocks the calling thread (the capture and the focus re-reads wait this
    // way, off the main thread or for bounded tenths of a second).
    std::function<void(std::chrono::nanoseconds)> sleep;

    static InsertionPlatform live();
};
