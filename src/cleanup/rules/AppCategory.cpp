#include "cleanup/rules/AppCategory.h"

#include "cleanup/prompts/PromptOverrides.h"
#include "cleanup/prompts/PublicPromptDefaults.h"

#include <QHash>

using namespace Qt::StringLiterals;

namespace {
const QHash<QString, AppCategory>& exact()
{
    using enum AppCategory;
    static const QHash<QString, AppCategory> table{
        {u"com.tinyspeck.slackmacgap"_s, chat},
        {u"com.microsoft.teams"_s, chat},
        {u"com.microsoft.teams2"_s, chat},
        {u"com.tencent.xinWeChat"_s, chat},
        {u"com.apple.MobileSMS"_s, chat},
        {u"net.whatsapp.WhatsApp"_s, chat},
        {u"desktop.WhatsApp"_s, chat},
        {u"com.hnc.Discord"_s, chat},
        {u"ru.keepcoder.Telegram"_s, chat},
        {u"org.telegram.desktop"_s, chat},
        {u"com.alibaba.DingTalkMac"_s, chat},
        {u"com.anthropic.claudefordesktop"_s, aiAssistant},
        {u"com.openai.virad"_s, aiAssistant},
        {u"com.openai.chat"_s, aiAssistant},
        {u"ai.perplexity.mac"_s, aiAssistant},
        {u"com.apple.mail"_s, email},
        {u"com.microsoft.Outlook"_s, email},
        {u"com.readdle.smartemail-Mac"_s, email},
        {u"com.readdle.SparkDesktop"_s, email},
        {u"com.superhuman.electron"_s, email},
        {u"it.bloop.airmail2"_s, email},
        {u"com.microsoft.VSCode"_s, code},
        {u"com.todesktop.230313mzl4w4u92"_s, code},
        {u"com.apple.dt.Xcode"_s, code},
        {u"dev.zed.Zed"_s, code},
        {u"com.exafunction.windsurf"_s, code},
        {u"com.apple.Terminal"_s, terminal},
        {u"com.googlecode.iterm2"_s, terminal},
        {u"dev.warp.Warp-Stable"_s, terminal},
        {u"com.mitchellh.ghostty"_s, terminal},
        {u"net.kovidgoyal.kitty"_s, terminal},
        {u"com.github.wez.wezterm"_s, terminal},
        {u"org.alacritty"_s, terminal},
        {u"com.apple.Notes"_s, docs},
        {u"com.apple.iWork.Pages"_s, docs},
        {u"com.microsoft.Word"_s, docs},
        {u"notion.id"_s, docs},
        {u"md.obsidian"_s, docs},
        {u"com.apple.TextEdit"_s, docs},
    };
    return table;
}

QString trimmedSpacesAndTabs(QStringView text)
{
    qsizetype start = 0;
    qsizetype end = text.size();
    while (start < end && (text[start] == u' ' || text[start] == u'\t'))
        ++start;
    while (end > start && (text[end - 1] == u' ' || text[end - 1] == u'\t'))
        --end;
    return text.mid(start, end - start).toString();
}
}

namespace AppCategories {

AppCategory fromBundleID(const std::optional<QString>& bundleID)
{
    if (!bundleID || bundleID->isEmpty())
        return AppCategory::other;
    if (const auto it = exact().constFind(*bundleID); it != exact().constEnd())
        return *it;
    const QString id = bundleID->toLower();
    if (id.startsWith(u"dev.warp."))
        return AppCategory::terminal;
    if (id.startsWith(u"com.jetbrains.") || id.startsWith(u"com.sublimetext."))
        return AppCategory::code;
    if (id.contains(u"lark") || id.contains(u"feishu"))
        return AppCategory::chat;
    if (id.startsWith(u"ai.perplexity."))
        return AppCategory::aiAssistant;
    return AppCategory::other;
}

QString styleLine(AppCategory c)
{
    const QString styles = PromptOverrides::appStyles().value_or(PublicPromptDefaults::appStyles());
    const QString raw = rawValue(c);
    for (const QString& line : styles.split(u'\n', Qt::SkipEmptyParts)) {
        const qsizetype colon = line.indexOf(u':');
        if (colon <= 0 || colon == line.size() - 1)
            continue; // one piece only: nothing before or after the colon
        if (trimmedSpacesAndTabs(QStringView(line).left(colon)) == raw)
            return trimmedSpacesAndTabs(QStringView(line).mid(colon + 1));
    }
    return {};
}
}
