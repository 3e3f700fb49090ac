#pragma once
// The network-path monitor as the dictation controller holds it.
#include <functional>

class NetworkPathProviding {
public:
    virtual ~NetworkPathProviding() = default;
    // Whether the path is usable, on the main queue.
    std::function<void(bool)> onChange;
    virtual void start() = 0;
    virtual void cancel() = 0;
};
