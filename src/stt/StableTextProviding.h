#pragma once
// A session that reports the prefix of its transcript that can no longer change.
#include <QString>
#include <functional>

class StableTextProviding {
public:
    virtual ~StableTextProviding() = default;
    std::function<void(const QString&)> onStableText;
};
