#pragma once
// A model call of the sectioned cleanup that did not answer within its
// deadline. The section runners file it as a failed attempt with reason
// "timeout"; it is never retried.
#include "core/error/AppError.h"
#include "core/time/Clock.h"

class DeadlineExceeded : public AppError {
public:
    explicit DeadlineExceeded(Clock::Duration deadline);
    // The deadline that ran out.
    Clock::Duration deadline() const { return m_deadline; }

private:
    Clock::Duration m_deadline;
};
