#pragma once
// The outcome of checking one provider key: the text to show when the
// provider accepted it, or the failure whose user text is shown.
#include "core/error/AppError.h"

#include <QString>
#include <exception>
#include <optional>

struct KeyVerification {
    std::optional<QString> acceptedText;
    std::exception_ptr error; // set exactly when acceptedText is not
    // The provider answered and its answer decided: a failure without an
    // answer (the key not sent, the provider not reached) says nothing
    // about the key.
    bool answered = false;

    bool accepted() const { return acceptedText.has_value(); }
    // The accepted text, or the failure's user text.
    QString text() const
    {
        if (acceptedText)
            return *acceptedText;
        try {
            std::rethrow_exception(error);
        } catch (const AppError& failure) {
            return failure.userText();
        } catch (const std::exception& failure) {
            return QString::fromUtf8(failure.what());
        }
    }
};
