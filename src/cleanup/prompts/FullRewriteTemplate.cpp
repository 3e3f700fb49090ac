#include "cleanup/prompts/FullRewriteTemplate.h"

#include "cleanup/prompts/CleanupPrompt.h"
#include "cleanup/prompts/PromptOverrides.h"
#include "cleanup/prompts/PublicPromptDefaults.h"
#include "core/text/Regex.h"
#include "textrules/EmailAddressFormatting.h"

using namespace Qt::StringLiterals;

namespace {
const Regex& token()
{
    static const Regex regex(uR"(\{\{([^{}]*)\}\})"_s);
    return regex;
}
}

namespace FullRewriteTemplate {

const QStringList& placeholders()
{
    static const QStringList names{u"STYLE"_s,      u"SCRIPT"_s,          u"CJK_SPACING"_s,  u"PUNCTUATION"_s,
                                   u"EMAIL_RULE"_s, u"SPOKEN_COMMANDS"_s, u"CONTINUATION"_s, u"VOCABULARY"_s,
                                   u"APP_STYLE"_s,  u"CUSTOM"_s};
    return names;
}

QString current()
{
    return PromptOverrides::fullRewriteSystem().value_or(PublicPromptDefaults::fullRewriteSystem());
}

QHash<QString, QString> values(const CleanupContext& context, const QString& script)
{
    QHash<QString, QString> v;
    v.insert(u"STYLE"_s, CleanupPrompt::fullRewriteInstructions(context.rewritePromptOverride));
    v.insert(u"SCRIPT"_s, script);
    v.insert(u"CJK_SPACING"_s,
             context.cjkSpacing ? u"Use a space between Chinese and English words."_s
                                : u"Do not add spaces between Chinese and English words."_s);
    v.insert(u"PUNCTUATION"_s, PublicPromptDefaults::punctuation());
    v.insert(u"EMAIL_RULE"_s, EmailAddressFormatting::cleanupRule());
    v.insert(u"SPOKEN_COMMANDS"_s,
             context.spokenCommands ? u"Convert clearly dictated punctuation and new-line commands into formatting."_s
                                    : u"Do not interpret spoken formatting commands."_s);
    v.insert(u"CONTINUATION"_s, CleanupPrompt::continuationRule());
    v.insert(u"VOCABULARY"_s, context.dictionary.isEmpty() ? QString() : CleanupPrompt::vocabularyRule());
    v.insert(u"APP_STYLE"_s, AppCategories::styleLine(context.appCategory));
    v.insert(u"CUSTOM"_s,
             context.customInstructions.trimmed().isEmpty()
                 ? QString()
                 : u"Additional user style preferences (preserve meaning and details):\n"_s
                     + context.customInstructions);
    return v;
}

QString render(const QString& templateText, const QHash<QString, QString>& values)
{
    QStringList out;
    for (const QString& line : templateText.split(u'\n')) {
        const QString t = line.trimmed();
        if (t.startsWith(u"{{") && t.endsWith(u"}}") && t.size() > 4) {
            const QString name = t.mid(2, t.size() - 4);
            if (const auto it = values.constFind(name); it != values.constEnd() && it->isEmpty())
                continue;
        }
        QString rendered;
        qsizetype cursor = 0;
        for (const auto& m : token().allMatches(line)) {
            rendered += QStringView(line).mid(cursor, m.range.start - cursor);
            const auto it = values.constFind(m.captured(line, 1));
            rendered += it != values.constEnd() ? *it : m.captured(line);
            cursor = m.range.end();
        }
        rendered += QStringView(line).mid(cursor);
        out << rendered;
    }
    return out.join(u'\n');
}

QStringList problems(const QString& templateText)
{
    QStringList out;
    for (const auto& m : token().allMatches(templateText)) {
        const QString name = m.captured(templateText, 1);
        if (!placeholders().contains(name))
            out << u"unknown placeholder {{"_s + name + u"}}"_s;
    }
    const QString rest = token().replace(templateText, QString());
    if (rest.contains(u"{{") || rest.contains(u"}}"))
        out << u"unmatched {{ or }}"_s;
    return out;
}
}
