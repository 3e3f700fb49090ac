#include "layout/LayoutHint.h"

using namespace Qt::Literals::StringLiterals;

namespace LayoutHint {
const QString firstSentence = u"Layout note from the app, not part of the transcript; never copy it."_s;
const QString opening = u"<layout_hint>"_s + firstSentence;
const QString closing = u"</layout_hint>"_s;
const QString letterLine
    = u"This is a letter with a spoken greeting and sign-off: greeting on its own line, then a blank line; closing word with a comma, then the name on the next line without a period."_s;
const QString topicShiftLine
    = u"The speaker changes topic at an explicit marker (\"another thing\", \"by the way\") followed by a question or by two or more sentences: start a new paragraph at that marker. This changes nothing else: keep every later topic change the speaker announces as its own paragraph, and keep the usual paragraph rules for long text."_s;

const QStringList& sentinels()
{
    static const QStringList list{u"<layout_hint>"_s, u"</layout_hint>"_s, u"<layout_hint"_s, u"layout_hint>"_s,
                                  firstSentence};
    return list;
}

QString ordinalLine(int n)
{
    return u"The speaker enumerated "_s + QString::number(n)
        + u" items with ordinal words: write a numbered list (\"1. \", \"2. \"…), one item per ordinal, in spoken order, every item kept even if a different count was announced. Everything from one ordinal to the next stays in its item, including a sentence that only adds detail to the last item; a closing request or a remark about the whole list starts a new paragraph. Keep the speaker's own sentence before the first ordinal as the introduction; if there is none, start with the first item. Text after the last item that opens with an afterthought (\"oh, and\", \"one more thing\", \"also\", \"哦对了\") is its own paragraph. A story, a comparison or a set of reasons stays in prose."_s;
}

QString countedLine(int n)
{
    return u"The speaker announced "_s + QString::number(n)
        + u" items and gave each as its own sentence: keep the speaker's introduction sentence ending with \":\", then one \"- \" item per item sentence; text after the last item is its own paragraph."_s;
}

QString taskLine(int n)
{
    return u"The whole message is a run of "_s + QString::number(n)
        + u" separate tasks with no introduction: one \"- \" item per task in spoken order, each keeping its wording; start directly with the first item and add no introduction or heading."_s;
}

Hint make(const std::optional<LayoutIntent::Result>& intent, const Request& r)
{
    if (!r.layoutHint || r.hasFirstRewriteClient || !r.fullRewrite || r.literalCategory || r.sections != 1
        || r.continuesSentence || LayoutPreference::userControlsLayout(r.preference) || !intent)
        return {};
    QStringList lines;
    QStringList labels;
    if (intent->strong) {
        const int n = intent->itemCount;
        switch (intent->kind) {
        case LayoutIntent::Kind::ordinalList:
            lines << ordinalLine(n);
            labels << u"ordinal:"_s + QString::number(n);
            break;
        case LayoutIntent::Kind::countedList:
            lines << countedLine(n);
            labels << u"counted:"_s + QString::number(n);
            break;
        case LayoutIntent::Kind::taskRun:
            lines << taskLine(n);
            labels << u"task:"_s + QString::number(n);
            break;
        case LayoutIntent::Kind::none:
            break;
        }
    }
    if (intent->topicShift) {
        lines << topicShiftLine;
        labels << u"topic"_s;
    }
    if (intent->letter && r.otherCategory) {
        lines << letterLine;
        labels << u"letter"_s;
    }
    if (lines.isEmpty())
        return {};
    return {labels.join(u'+'), u"\n"_s + opening + u"\n"_s + lines.join(u'\n') + u"\n"_s + closing};
}

std::optional<QString> introducedSentinel(const QString& raw, const QString& candidate)
{
    for (const QString& sentinel : sentinels()) {
        if (raw.count(sentinel) < candidate.count(sentinel))
            return sentinel;
    }
    return std::nullopt;
}
}
