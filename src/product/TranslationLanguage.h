#pragma once
// One target of the translation mode, with the extra instructions the
// translation prompt carries for the few targets that need them.
#include <QList>
#include <QString>

struct TranslationLanguage {
    QString code;
    QString name; // English name
    QString native; // the language's own name
    QString guidance; // extra prompt instruction, often empty
    QString retryGuidance; // instruction of the one retry after failed checks, often empty

    bool operator==(const TranslationLanguage&) const = default;

    // The built-in targets in their fixed order; English first.
    static const QList<TranslationLanguage>& all();
    // The target with that code, or English when there is none.
    static const TranslationLanguage& find(const QString& code);
};
