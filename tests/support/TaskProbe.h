#pragma once
// Starts a coroutine from plain test code and records how it ended.
#include <QCoro/QCoroTask>

#include <exception>
#include <memory>
#include <optional>
#include <type_traits>
#include <variant>

template <typename T>
struct TaskProbe {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;
    bool done = false;
    std::optional<Stored> value;
    std::exception_ptr error;

    template <typename E>
    bool failedWith() const
    {
        if (!error)
            return false;
        try {
            std::rethrow_exception(error);
        } catch (const E&) {
            return true;
        } catch (...) {
            return false;
        }
    }
};

namespace detail {
template <typename T>
QCoro::Task<void> observe(QCoro::Task<T> task, std::shared_ptr<TaskProbe<T>> probe)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await task;
            probe->value.emplace();
        } else {
            probe->value.emplace(co_await task);
        }
    } catch (...) {
        probe->error = std::current_exception();
    }
    probe->done = true;
}
}

template <typename T>
std::shared_ptr<TaskProbe<T>> probe(QCoro::Task<T> task)
{
    auto result = std::make_shared<TaskProbe<T>>();
    detail::observe(std::move(task), result);
    return result;
}
