#pragma once
// What failed in a dictation, for its phase-timing line. `sleep` and
// `monitor` are never read from an error: the controller names them.
#include "core/EnumTable.h"

#include <exception>

enum class FailureClass { stt, provider, insertion, sleep, monitor, other };

struct FailureClassRow {
    FailureClass value;
    QStringView raw;
};

template <>
struct EnumTable<FailureClass> {
    static constexpr std::array<FailureClassRow, 6> rows{{
        {FailureClass::stt, u"stt"},
        {FailureClass::provider, u"provider"},
        {FailureClass::insertion, u"insertion"},
        {FailureClass::sleep, u"sleep"},
        {FailureClass::monitor, u"monitor"},
        {FailureClass::other, u"other"},
    }};
};
static_assert(enumRowsInDeclarationOrder<FailureClass>());

namespace FailureClasses {
// A speech-to-text error is `stt`, a model client's or a transport error
// `provider`, an insertion error `insertion`; anything else, errors that
// wrap one of those included, is `other`.
FailureClass classify(std::exception_ptr error);
}
