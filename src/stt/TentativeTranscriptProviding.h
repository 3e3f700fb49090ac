#pragma once
// A session that publishes tentative whole-transcript guesses.
#include "product/TentativeTranscriptEvent.h"

#include <functional>

class TentativeTranscriptProviding {
public:
    virtual ~TentativeTranscriptProviding() = default;
    std::function<void(const TentativeTranscriptEvent&)> onTentativeTranscript;
};
