#pragma once
// Awaits every task and collects their results in argument order. It returns
// only after all of them have ended; when any failed, it then rethrows the
// first failure in argument order. QCoro tasks start when created, so the
// tasks already run side by side; cancel them through the tokens they were
// given. Results of void tasks appear as std::monostate in the tuple form.
#include <QCoro/QCoroTask>

#include <exception>
#include <optional>
#include <tuple>
#include <type_traits>
#include <variant>
#include <vector>

namespace Async {

namespace detail {

template <typename T>
using Settled = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

template <typename T>
struct Outcome {
    std::optional<Settled<T>> value;
    std::exception_ptr error;
};

template <typename T>
QCoro::Task<Outcome<T>> settle(QCoro::Task<T> task)
{
    Outcome<T> outcome;
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            outcome.value.emplace();
        } else {
            outcome.value.emplace(co_await task);
        }
    } catch (...) {
        outcome.error = std::current_exception();
    }
    co_return outcome;
}

template <typename T>
void rethrowFirst(const std::vector<Outcome<T>>& outcomes)
{
    for (const auto& outcome : outcomes)
        if (outcome.error)
            std::rethrow_exception(outcome.error);
}

}

template <typename... Ts>
QCoro::Task<std::tuple<detail::Settled<Ts>...>> whenAll(QCoro::Task<Ts>... tasks)
{
    // Braced initialisation awaits left to right.
    std::tuple<detail::Outcome<Ts>...> outcomes{co_await detail::settle(std::move(tasks))...};
    std::apply(
        [](const auto&... outcome) {
            std::exception_ptr first;
            ((first = first ? first : outcome.error), ...);
            if (first)
                std::rethrow_exception(first);
        },
        outcomes);
    co_return std::apply(
        [](auto&... outcome) { return std::tuple<detail::Settled<Ts>...>(std::move(*outcome.value)...); }, outcomes);
}

template <typename T>
requires(!std::is_void_v<T>) QCoro::Task<std::vector<T>> whenAll(std::vector<QCoro::Task<T>> tasks)
{
    std::vector<detail::Outcome<T>> outcomes;
    outcomes.reserve(tasks.size());
    for (auto& task : tasks)
        outcomes.push_back(co_await detail::settle(std::move(task)));
    detail::rethrowFirst(outcomes);
    std::vector<T> values;
    values.reserve(outcomes.size());
    for (auto& outcome : outcomes)
        values.push_back(std::move(*outcome.value));
    co_return values;
}

inline QCoro::Task<void> whenAll(std::vector<QCoro::Task<void>> tasks)
{
    std::vector<detail::Outcome<void>> outcomes;
    outcomes.reserve(tasks.size());
    for (auto& task : tasks)
        outcomes.push_back(co_await detail::settle(std::move(task)));
    detail::rethrowFirst(outcomes);
}

}
