#include "llm/CallSample.h"

#include "core/error/CancellationError.h"
#include "net/NetworkError.h"

#include <algorithm>

namespace {
constexpr int maximumSection = 9999;
}

CallOutcome CallOutcomes::of(std::exception_ptr error, bool callCancelled)
{
    try {
        std::rethrow_exception(error);
    } catch (const CancellationError&) {
        return CallOutcome::cancelled;
    } catch (...) {
    }
    return callCancelled ? CallOutcome::cancelled : CallOutcome::failure;
}

CallSample::Label CallSample::parse(const std::optional<QString>& label)
{
    Label parsed;
    if (!label)
        return parsed;
    QString rest = *label;
    while (rest.endsWith(hedgeSuffix)) {
        parsed.hedge = true;
        rest.chop(hedgeSuffix.size());
    }
    const QStringList words = rest.split(QLatin1Char(' '));
    if (words.size() != 2)
        return parsed;
    const auto kind = fromRaw<CallKind>(words[0]);
    if (!kind || *kind == CallKind::other)
        return parsed;
    const QString& section = words[1];
    if (!section.startsWith(QLatin1Char('s')))
        return parsed;
    // The usual signed parse: an optional sign, then decimal digits only.
    const QStringView digits = QStringView(section).mid(1);
    const QStringView unsignedDigits
        = digits.startsWith(QLatin1Char('+')) || digits.startsWith(QLatin1Char('-')) ? digits.mid(1) : digits;
    if (unsignedDigits.isEmpty() || !std::all_of(unsignedDigits.begin(), unsignedDigits.end(), [](QChar c) {
            return c >= QLatin1Char('0') && c <= QLatin1Char('9');
        }))
        return parsed;
    bool ok = false;
    const int number = digits.toInt(&ok, 10);
    if (!ok || number < 1 || number > maximumSection)
        return parsed;
    parsed.kind = *kind;
    parsed.section = number;
    return parsed;
}

CallSample CallSample::fromLabel(const std::optional<QString>& label, PhaseInstant start, PhaseInstant end,
                                 CallOutcome outcome, bool hidden)
{
    const Label parsed = parse(label);
    return {parsed.kind, parsed.section, parsed.hedge, start, end, outcome, hidden};
}
