#include "controller/processing/TranscriptRoute.h"

#include "cleanup/rules/AppCategory.h"
#include "cleanup/rules/LocalCleanup.h"
#include "layout/ParagraphLayout.h"

namespace TranscriptRoutes {

TranscriptRoute choose(bool meetingTranscript, bool translating, DictationMode mode)
{
    if (meetingTranscript)
        return TranscriptRoute::meetingTranscript;
    if (translating)
        return TranscriptRoute::translation;
    switch (mode) {
    case DictationMode::clean:
    case DictationMode::rewrite:
        return TranscriptRoute::modelCleanup;
    case DictationMode::light:
        return TranscriptRoute::light;
    case DictationMode::verbatim:
        break;
    }
    return TranscriptRoute::verbatim;
}

QString localText(TranscriptRoute route, const QString& raw, bool cjkSpacing, const std::optional<QString>& bundleID,
                  const QStringList& dictationLanguages)
{
    switch (route) {
    case TranscriptRoute::meetingTranscript:
        return ParagraphLayout::apply(LocalCleanup::presentation(raw, cjkSpacing));
    case TranscriptRoute::light:
        return LocalCleanup::light(raw, cjkSpacing, AppCategories::fromBundleID(bundleID), dictationLanguages);
    case TranscriptRoute::verbatim:
    case TranscriptRoute::translation:
    case TranscriptRoute::modelCleanup:
        break;
    }
    return raw;
}

bool appliesReplacements(bool meetingTranscript, bool translating, DictationMode mode)
{
    return !meetingTranscript && !translating && mode != DictationMode::verbatim;
}
}
