#include "hub/pages/home/HomeHeadline.h"

using namespace Qt::StringLiterals;
using Phase = DictationController::Phase;

HomeHeadline HomeHeadline::make(Phase phase, DictationReadiness readiness, bool translating, bool recovering,
                                const QString& triggerShortName)
{
    const auto text = [](const QString& title, const QString& sub) { return HomeHeadline{{std::nullopt, title}, sub}; };
    switch (phase) {
    case Phase::recording:
        return text(translating ? u"Speak to translate."_s : u"Go ahead, I’m listening."_s,
                    u"Press "_s + triggerShortName + u" to finish. Esc to cancel."_s);
    case Phase::finishing:
        if (recovering)
            return text(u"Picking up where you left off."_s,
                        u"Resuming your saved audio. Esc stops the retry and keeps the recording."_s);
        return text(u"Turning speech into text."_s,
                    u"Your recording is saved while it’s transcribed. Esc to cancel."_s);
    case Phase::processing:
        return text(u"Getting your words ready."_s, u"Finishing punctuation and cleanup. Esc to cancel."_s);
    case Phase::idle:
        break;
    }
    switch (readiness) {
    case DictationReadiness::permissions:
        return text(u"Allow access to continue."_s, u"Check the required desktop permissions."_s);
    case DictationReadiness::shortcut:
        return text(u"Reconnect your shortcut."_s, u"Check that the desktop is allowing your dictation shortcut."_s);
    case DictationReadiness::setup:
        return text(u"Finish your setup."_s, u"Continue your microphone, shortcut and practice checks."_s);
    case DictationReadiness::connection:
        return text(u"Let’s restore your connection."_s,
                    u"Your setup is saved. Retry the connection below; setup does not need to be repeated."_s);
    case DictationReadiness::ready:
        break;
    }
    return {{triggerShortName, QString()}, ready};
}

QString HomeHeadline::readinessTitle(DictationReadiness readiness)
{
    switch (readiness) {
    case DictationReadiness::permissions:
        return u"Permission needed"_s;
    case DictationReadiness::shortcut:
        return u"Shortcut needs attention"_s;
    case DictationReadiness::setup:
        return u"Setup incomplete"_s;
    case DictationReadiness::connection:
        return u"Connection unavailable"_s;
    case DictationReadiness::ready:
        break;
    }
    return u"Ready"_s;
}

bool HomeHeadline::recovering(const QString& statusDetail)
{
    return statusDetail.contains(u"recover"_s, Qt::CaseInsensitive);
}
