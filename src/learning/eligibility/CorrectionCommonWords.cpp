#include "learning/eligibility/CorrectionCommonWords.h"

#include <QFile>

// Resources of a static library must be registered by hand; doing it here
// also keeps the linker from dropping them.
static void registerCommonWordResources()
{
    Q_INIT_RESOURCE(commonwords);
}

namespace {
QSet<QString> load(const QString& path)
{
    static const bool registered = [] {
        registerCommonWordResources();
        return true;
    }();
    Q_UNUSED(registered);
    QFile file(path);
    // The lists are part of the program: a missing one is a build fault.
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing word list %s", qPrintable(path));
    QSet<QString> words;
    for (const QString& word : QString::fromUtf8(file.readAll()).split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const QString trimmed = word.trimmed();
        if (!trimmed.isEmpty())
            words.insert(trimmed);
    }
    return words;
}
}

namespace CorrectionCommonWords {

const QSet<QString>& english()
{
    static const QSet<QString> words = load(QStringLiteral(":/learning/common-words-en.txt"));
    return words;
}

const QSet<QString>& french()
{
    static const QSet<QString> words = load(QStringLiteral(":/learning/common-words-fr.txt"));
    return words;
}

}
