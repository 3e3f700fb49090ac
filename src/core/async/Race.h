#pragma once
// Runs two operations at once and returns the outcome of the first to end,
// value or error. The loser is cancelled through its own token, and race()
// returns only after the loser has ended too, so nothing it started outlives
// the call. Cancelling `token` cancels both; whichever ends first decides
// (normally with CancellationError).
//
// Each operation is a callable taking a CancellationToken and returning a
// QCoro::Task<T>; both must produce the same T. The callables are kept alive
// until both tasks have ended, so coroutine lambdas may use their captures.
// Runs on the calling thread; both operations start on it.
#include "core/async/CancellationSource.h"
#include "core/async/Continuation.h"

#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <type_traits>
#include <variant>

namespace Async {

namespace detail {

template <typename F>
using OperationValue = typename std::invoke_result_t<F&, CancellationToken>::value_type;

template <typename T>
struct RaceState {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    int winner = -1;
    std::optional<Stored> value;
    std::exception_ptr error;
    Continuation<void> decided;
};

template <typename T, typename F>
QCoro::Task<void> runContender(F& operation, CancellationToken token, int index, RaceState<T>& state)
{
    std::optional<typename RaceState<T>::Stored> value;
    std::exception_ptr error;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await operation(token);
            value.emplace();
        } else {
            value.emplace(co_await operation(token));
        }
    } catch (...) {
        error = std::current_exception();
    }
    if (state.winner < 0) {
        state.winner = index;
        state.value = std::move(value);
        state.error = error;
    }
    state.decided.resume();
}

}

template <typename FA, typename FB, typename T = detail::OperationValue<FA>>
QCoro::Task<T> race(FA first, FB second, CancellationToken token = {})
{
    static_assert(std::is_same_v<T, detail::OperationValue<FB>>, "race: both operations must yield the same type");
    detail::RaceState<T> state;
    CancellationSource sources[2]{CancellationSource(token), CancellationSource(token)};
    auto a = detail::runContender<T>(first, sources[0].token(), 0, state);
    if (state.winner >= 0)
        sources[1].cancel(); // decided before the second even started
    auto b = detail::runContender<T>(second, sources[1].token(), 1, state);
    co_await state.decided;
    sources[1 - state.winner].cancel();
    co_await a;
    co_await b;
    if (state.error)
        std::rethrow_exception(state.error);
    if constexpr (!std::is_void_v<T>)
        co_return std::move(*state.value);
}

}
