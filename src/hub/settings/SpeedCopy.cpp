#include "hub/settings/SpeedCopy.h"

#include "cleanup/pipeline/CleanupPipeline.h"
#include "product/DictationMode.h"
#include "product/L10n.h"

using namespace Qt::StringLiterals;

const QString& SpeedCopy::skipTitle()
{
    static const QString title = L10n::show(u"Type clean transcripts at once"_s);
    return title;
}

const QString& SpeedCopy::compactTitle()
{
    static const QString title = L10n::show(u"Use a shorter prompt"_s);
    return title;
}

const QString& SpeedCopy::compactHelp()
{
    static const QString help = L10n::show(u"Keeps the same Light rewrite rules, using a shorter prompt."_s);
    return help;
}

QString SpeedCopy::skipHelp(DictationMode mode)
{
    switch (mode) {
    case DictationMode::clean:
        return L10n::show(u"Light rewrite: a transcript with nothing to remove (no fillers, repeats, spoken commands, "
                          u"spelled addresses or long unpunctuated passages) is typed as transcribed, without the "
                          u"model. "_s);
    case DictationMode::rewrite: {
        const double limit = CleanupPipeline::rewriteFastPathTokenLimit;
        const auto words = qint64(limit);
        // One and a half characters a word, cut towards zero.
        const auto characters = qint64(limit * 1.5);
        return L10n::show(u"Full rewrite skips the model only for clean dictations of "_s + QString::number(words)
                          + u" words or fewer (about "_s + QString::number(characters)
                          + u" Chinese characters), with no list, correction or letter to lay out; "_s)
            + L10n::show(u"with a Orvalis Vyn key, a longer English dictation that Vyn finds already clean is also "
                         u"typed without the rewrite. "_s)
            + L10n::show(u"When off, Full rewrite always uses the model."_s);
    }
    case DictationMode::light:
    case DictationMode::verbatim:
        break;
    }
    return {};
}
