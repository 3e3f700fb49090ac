#pragma once
// A socket that reports the HTTP status of a refused upgrade, before its
// onClose follows. Engines look for it at run time and set the callback
// before connect().
#include <functional>

class HandshakeStatusReportingSocket {
public:
    virtual ~HandshakeStatusReportingSocket() = default;
    std::function<void(int)> onHandshakeRejected;
};
