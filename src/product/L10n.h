#pragma once
// The interface language and the road every interface text takes to the
// screen. Texts are written in English in the code; their English wording is
// the key of their translation. The interface language follows the system's
// language preference (on Linux: LANGUAGE, LC_ALL, LC_MESSAGES, LANG),
// narrowed to the languages the application carries; a command run of the
// command-line table always has the English interface.
#include <QSet>
#include <QString>
#include <QStringList>
#include <memory>

class MessageResolver;

namespace L10n {
// The name of the translation table in every language folder.
QString messagesTable();
// The longest English text (UTF-16 units) that is ever translated.
constexpr qsizetype maxLength = 600;
// The interface languages, English first.
const QStringList& languages();
// Where the compiled-in translation resources live.
QString resourcesRoot();

// The command names (and their aliases) of the command-line table. The table
// lives above this layer, so main() hands them in once at start, before the
// first interface text is shown; a run whose first argument is one of them
// has the English interface.
void setCommandNames(const QSet<QString>& names);

// Evaluated on every read.
QString interfaceLanguage();
// The interface language for a list of language identifiers in preference
// order; "en" when none of them is carried.
QString selectedLanguage(const QStringList& preferred);
// The user's preferred languages as the environment states them, most
// preferred first, in the forms the locale variables use ("de_AT", "zh_TW").
QStringList preferredLanguages(const QHash<QString, QString>& environment);
// The interface language's own name for itself.
QString languageName();

// The shared resolver, created on first use for the interface language.
std::shared_ptr<MessageResolver> resolver();
// The interface-language text for an English text.
QString show(const QString& english);

// For the localisation fixtures: switch the language, or install a
// prepared resolver.
void use(const QString& resourcesRoot, const QString& language);
void resolverForFixture(std::shared_ptr<MessageResolver> resolver);

// While on, English texts that do not resolve are collected.
bool recording();
void setRecording(bool on);
QSet<QString> unresolved();
void noteUnresolved(const QString& english);

void resetForTests();
}
