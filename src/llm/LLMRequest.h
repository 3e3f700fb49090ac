#pragma once
// What one language-model call asks: the prompts, the output cap and the
// time budget of the whole call, every retry inside the client included.
#include <QString>
#include <chrono>

struct LLMRequest {
    QString system; // the system prompt
    QString user; // the user message
    int maxTokens = 0;
    // Seconds as a double so that a caller's computed remainder (possibly
    // zero, negative or not a number) reaches the client unchanged; the
    // client refuses to start an attempt with nothing left.
    std::chrono::duration<double> timeout{0};
};
