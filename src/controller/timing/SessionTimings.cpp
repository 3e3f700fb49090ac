#include "controller/timing/SessionTimings.h"

using namespace Qt::StringLiterals;

namespace {

std::optional<qint64> between(const std::optional<QDateTime>& from, const std::optional<QDateTime>& to)
{
    if (!from || !to)
        return std::nullopt;
    return from->msecsTo(*to);
}

QString ms(const std::optional<QDateTime>& from, const std::optional<QDateTime>& to)
{
    const auto value = between(from, to);
    return value ? QString::number(*value) + u"ms"_s : u"\u2013"_s;
}

}

QString SessionTimings::summary() const
{
    const std::optional<QDateTime> down = keyDown;
    return u"hold="_s + ms(down, keyUp) + u" audioStart="_s + ms(down, audioStarted) + u" firstPartial="_s
        + ms(down, firstPartial) + u" "_s + u"release\u2192transcript="_s + ms(keyUp, transcript) + u" cleanup="_s
        + ms(transcript, cleaned) + u" insert="_s + ms(cleaned, inserted) + u" release\u2192typed="_s
        + ms(keyUp, inserted);
}

qint64 SessionTimings::releaseToTypedMs() const
{
    return between(keyUp, inserted).value_or(0);
}
