#pragma once
// A source of the network path's state with a change handler; the default,
// AlwaysSatisfiedNetworkPath, reports a usable path and never changes. The
// warm connection itself follows NetworkPathProviding (net), which the
// live monitor implements.
#include "controller/connection/NetworkPathState.h"

#include <functional>

class NetworkPathSource {
public:
    virtual ~NetworkPathSource() = default;
    virtual NetworkPathState state() const = 0;
    bool allowsConnection() const { return ::allowsConnection(state()); }

    std::function<void(NetworkPathState)> onChange;
};

class AlwaysSatisfiedNetworkPath final : public NetworkPathSource {
public:
    NetworkPathState state() const override { return NetworkPathState::satisfied; }
};
