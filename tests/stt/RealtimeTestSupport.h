#pragma once
// Shared pieces of the engine tests: an outcome recorder on the main thread
// and readers for the errors a session reports.
#include "support/EventLoopPump.h"

#include "stt/STTResult.h"

#include "product/STTError.h"

#include <QStringList>
#include <optional>
#include <vector>

struct OutcomeRecorder {
    std::vector<STTResult> finals;
    QStringList partials;
    QStringList stables;

    bool waitFinal(std::chrono::milliseconds limit = std::chrono::milliseconds(3000))
    {
        return pumpUntil([&] { return !finals.empty(); }, limit);
    }
    const STTResult& only() const { return finals.front(); }
};

template <typename E>
std::optional<E> errorAs(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const E& e) {
        return e;
    } catch (...) {
    }
    return std::nullopt;
}

inline QString userTextOf(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const AppError& e) {
        return e.userText();
    } catch (...) {
    }
    return {};
}
