#include "controller/timing/CancelCode.h"

using namespace Qt::StringLiterals;

CancelCode CancelCodes::fromReason(const QString& reason)
{
    if (reason == u"Esc"_s)
        return CancelCode::escape;
    if (reason == u"Cancel"_s)
        return CancelCode::button;
    if (reason == u"key chord"_s)
        return CancelCode::keyChord;
    if (reason == u"Practice cancelled"_s || reason == u"Setup navigation"_s || reason == u"Setup postponed"_s)
        return CancelCode::setup;
    return CancelCode::other;
}
