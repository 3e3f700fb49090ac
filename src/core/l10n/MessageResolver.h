#pragma once
// Turns finished English interface texts, variable parts filled in, into the
// interface language. Every message with variable parts has an English
// printf-style format (%@ text, %lld integer, %lf decimal, optionally
// positional as %2$@); the resolver turns each format into a recogniser,
// takes a run-time message apart with it, translates the parts that are
// texts themselves, and fills them into the translated format.
//
// The translation resources live under one root folder:
//   <root>/L10nMessages.json          the message description (slots, English
//                                     variants, language names and codes)
//   <root>/<language>/<table>.json          key -> format
//   <root>/<language>/<table>.plurals.json  key -> plural entry
// A missing or malformed file counts as empty.
#include "core/text/Regex.h"

#include <QHash>
#include <QJsonObject>
#include <QSet>
#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <optional>
#include <unordered_map>
#include <variant>
#include <vector>

U_NAMESPACE_BEGIN
class Locale;
class PluralRules;
U_NAMESPACE_END

class MessageResolver {
public:
    // The kind of a variable part: what it matches and what it becomes.
    enum class Kind { message, languageName, count, measure, code, data };
    static std::optional<Kind> kindFromRaw(const QString& raw);
    static QString rawValue(Kind kind);

    struct Slot {
        Kind kind = Kind::data;
        std::optional<QSet<QString>> allowed;
        bool any = false;
    };

    // The argument type of one format specifier: %@, %lld, %lf.
    enum class ArgumentKind { text, integer, decimal };

    struct Pattern {
        QString key;
        Regex regex;
        std::vector<Slot> slotList; // "slots" is a Qt keyword macro
        QString prefix;
        QString suffix;
        qsizetype literalLength = 0;
    };

    // The longest English text that is ever translated, in UTF-16 units.
    static constexpr qsizetype maxLength = 600;
    // Nested messages deeper than this are not taken apart.
    static constexpr int maxDepth = 3;
    static constexpr std::size_t cacheLimit = 256;

    // Reads the resources below `resourcesRoot`; never fails.
    MessageResolver(const QString& resourcesRoot, const QString& language,
                    const QString& table = QStringLiteral("Messages"));
    ~MessageResolver();
    MessageResolver(const MessageResolver&) = delete;
    MessageResolver& operator=(const MessageResolver&) = delete;

    const QString& language() const { return m_language; }
    bool identity() const { return m_identity; }
    const QSet<QString>& rejectedKeys() const { return m_rejectedKeys; }
    const std::vector<Pattern>& patterns() const { return m_patterns; }

    // The text to show for an English text.
    QString show(const QString& english) const;
    // Whether the English text is part of the vocabulary, as a static text,
    // a language name or a recognised message.
    bool knows(const QString& english) const;
    // While set, `show` hands every English text it does not recognise to
    // the recorder (the product's switch for finding untranslated texts).
    using UnresolvedRecorder = void (*)(const QString& english);
    static void setUnresolvedRecorder(UnresolvedRecorder recorder);

    // Entries the cache holds now (for tests and benchmarks).
    std::size_t cacheSize() const;

    // Argument types in argument order; absent for a malformed format.
    static std::optional<std::vector<ArgumentKind>> argumentKinds(const QString& format);
    // A recogniser for one English format; absent when it does not fit the slots.
    static std::optional<Pattern> pattern(const QString& key, const QString& english,
                                          const std::vector<Slot>& slotList);
    static bool pluralEntryIsValid(const QJsonObject& entry, const std::vector<ArgumentKind>& expected);

    // The tables of one language folder.
    struct Bundle {
        QString path;
        QHash<QString, QString> strings;
        QHash<QString, QJsonObject> plurals;
    };

    // Resolution of `text` into `bundle` (the English or the target bundle);
    // absent when the text is not recognised.
    std::optional<QString> resolve(const QString& text, const std::optional<QSet<QString>>& allowed, int depth,
                                   const Bundle& bundle) const;
    const Bundle& englishBundle() const { return *m_english; }
    const Bundle& targetBundle() const { return *m_target; }

private:
    static std::atomic<UnresolvedRecorder>& unresolvedRecorder();

    using Argument = std::variant<QString, qint64, double>;

    void checkTranslation(const QString& key);
    QString localizedString(const Bundle& bundle, const QString& key) const;
    QString format(const Bundle& bundle, const QString& key, const std::vector<Argument>& arguments) const;
    QString languageNameFor(const QString& englishName) const;
    std::optional<QString> resolvePattern(const Pattern& pattern, const Regex::Match& match, const QString& text,
                                          int depth, const Bundle& bundle) const;

    QString m_language;
    bool m_identity = false;
    std::unique_ptr<Bundle> m_english;
    std::unique_ptr<Bundle> m_ownTarget;
    const Bundle* m_target = nullptr;
    std::unique_ptr<icu::Locale> m_locale;
    std::unique_ptr<icu::PluralRules> m_plurals;
    std::unique_ptr<icu::PluralRules> m_englishPlurals;
    QString m_decimalSeparator;
    QSet<QString> m_staticKeys;
    std::vector<Pattern> m_patterns;
    QSet<QString> m_languageNames;
    QHash<QString, QString> m_languageCodes;
    QSet<QString> m_rejectedKeys;

    mutable std::mutex m_lock; // guards m_cache only; never held while resolving
    mutable std::unordered_map<QString, QString> m_cache;
};
