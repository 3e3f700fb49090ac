#pragma once
// A model call of the sectioned cleanup that did not answer within its
// deadline. The section runners file it as a failed attempt with reason
// "timeout"; it is never retried.
#include "core/error/AppError.h"

class DeadlineExceeded : public AppError {
public:
    explicit DeadlineExceeded(double seconds);
    // The deadline that ran out.
    double seconds() const { return m_seconds; }

private:
    double m_seconds;
};
