#include "hub/pages/dictionary/LearnedWordsCopy.h"

namespace LearnedWordsCopy {

QStringList HeaderCopy::visibleTexts() const
{
    QStringList texts{subtitle};
    for (const auto* text : {&status, &notice, &savedWordsLine, &manualPath}) {
        if (*text)
            texts.append(**text);
    }
    return texts;
}

bool noticeLearningOn(bool automaticLearningAvailable, bool learnFromCorrections)
{
    return automaticLearningAvailable && learnFromCorrections;
}

std::optional<QString> noticeText(DictionaryListModel::Notice notice, bool learningOn)
{
    using N = DictionaryListModel::Notice;
    switch (notice) {
    case N::none:
        return std::nullopt;
    case N::recovered:
        return learningOn ? recoveredNotice : recoveredNoticeLearningOff;
    case N::readOnly:
        return learningOn ? readOnlyNotice : readOnlyNoticeLearningOff;
    case N::partial:
        return learningOn ? partialNotice : partialNoticeLearningOff;
    }
    return std::nullopt;
}

HeaderCopy headerCopy(bool automaticLearningAvailable, bool learnFromCorrections, DictionaryListModel::Notice notice)
{
    if (automaticLearningAvailable) {
        return {.subtitle = explanation,
                .showsSwitch = true,
                .status = std::nullopt,
                .statusAccessibilityLabel = std::nullopt,
                .notice = noticeText(notice, noticeLearningOn(true, learnFromCorrections)),
                .savedWordsLine = std::nullopt,
                .manualPath = std::nullopt};
    }
    const std::optional<QString> sentence = noticeText(notice, false);
    // At most one claim that saved words work, never beside a notice.
    return {.subtitle = pausedExplanation,
            .showsSwitch = false,
            .status = pausedStatus,
            .statusAccessibilityLabel = pausedStatusAccessibilityLabel,
            .notice = sentence,
            .savedWordsLine = sentence ? std::nullopt : std::optional(savedWordsStillWork),
            .manualPath = LearnedWordsCopy::manualPath};
}

HeaderCopy headerCopy(const DictionaryListModel& model, bool learnFromCorrections)
{
    return headerCopy(model.automaticLearningAvailable(), learnFromCorrections, model.notice());
}

std::optional<QString> badge(DictionaryListModel::Kind kind)
{
    switch (kind) {
    case DictionaryListModel::Kind::manual:
        return std::nullopt;
    case DictionaryListModel::Kind::learned:
        return QStringLiteral("Auto-added");
    case DictionaryListModel::Kind::edited:
        return QStringLiteral("Edited");
    }
    return std::nullopt;
}

}
