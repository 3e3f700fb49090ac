#pragma once
// One language the speech-to-text engines can be asked to transcribe. The
// codes are base codes ("zh", "pt"), the name is the language's own name.
#include <QList>
#include <QString>
#include <QStringList>

struct DictationLanguage {
    QString code;
    QString name;

    bool operator==(const DictationLanguage&) const = default;

    // The languages offered, in display order (the built-in product list).
    static const QList<DictationLanguage>& all();

    // The given codes that are offered, in order, each once; the system
    // default when none is left, so the result is never empty.
    static QStringList normalized(const QStringList& codes);

    // One code: the first of the user's preferred system languages that is
    // offered, or English.
    static QStringList systemDefault();
    // One code from a list of language identifiers ("nb-NO", "pt_BR",
    // "zh-Hans-CN"): the first whose base language is offered, else "en".
    // An identifier without any piece counts as English.
    static QStringList defaultCodes(const QStringList& preferred);

    // The language's own name; the code itself for a code that isn't offered.
    static QString nameFor(const QString& code);

    // The English name of the language (e.g. "German"), else its own name.
    QString englishName() const;
};
