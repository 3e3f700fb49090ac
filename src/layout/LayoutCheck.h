#pragma once
// The outcome of checking a rewrite's layout against the spoken intent: a
// mismatch only reported, a repair made, a repair refused and why, valid,
// or not applicable; `slug` is the token the sectioned cleanup logs.
#include "layout/LayoutFix.h"
#include "layout/LayoutMismatch.h"
#include "layout/LayoutRefusal.h"

#include <QString>
#include <variant>

namespace LayoutStructure {

class Check {
public:
    struct Valid {
        bool operator==(const Valid&) const = default;
    };
    struct NotApplicable {
        bool operator==(const NotApplicable&) const = default;
    };
    struct NotApplicableCounted {
        bool operator==(const NotApplicableCounted&) const = default;
    };

    static Check mismatch(Mismatch m) { return Check(m); }
    static Check fixed(Fix f) { return Check(f); }
    static Check refused(Refusal r) { return Check(r); }
    static Check valid() { return Check(Valid{}); }
    static Check notApplicable() { return Check(NotApplicable{}); }
    static Check notApplicableCounted() { return Check(NotApplicableCounted{}); }

    QString slug() const;
    bool operator==(const Check&) const = default;

private:
    using Value = std::variant<Mismatch, Fix, Refusal, Valid, NotApplicable, NotApplicableCounted>;
    explicit Check(Value value)
        : m_value(value)
    {
    }
    Value m_value;
};

// The text to use and what the check found; for every check but a fix the
// text is the examined text, unchanged.
struct Result {
    QString text;
    Check check = Check::notApplicable();
    bool operator==(const Result&) const = default;
};
}
