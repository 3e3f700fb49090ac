#pragma once
// A field and a keyboard source the retyped-term tests script.
#include "learning/learner/LearnerFieldReading.h"
#include "learning/retyped/RetypedTermInputSource.h"

class ScriptedField final : public LearnerFieldReading {
public:
    int length = 0;
    TextRange caret;
    bool same = true;
    LearnerFieldCheck sameField() override
    {
        return same ? LearnerFieldCheck::same() : LearnerFieldCheck::changed(QStringLiteral("focus"));
    }
    std::optional<int> count() override { return length; }
    std::optional<TextRange> selection() override { return caret; }
    std::optional<QString> string(const TextRange&) override { return std::nullopt; }
    std::optional<QRect> bounds(const TextRange&) override { return std::nullopt; }
    void setAllowedRange(AllowedRange) override { }
};

class ScriptedKeys final : public RetypedTermInputSource {
public:
    InputHandler input;
    ContextHandler context;
    int stops = 0;
    std::optional<Stop> watch(InputHandler i, ContextHandler c) override
    {
        input = std::move(i);
        context = std::move(c);
        return Stop([this] { ++stops; });
    }
};
