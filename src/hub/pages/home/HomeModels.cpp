#include "hub/pages/home/HomeModels.h"

#include "history/HistoryFilter.h"
#include "hub/window/MacHubWindow.h"
#include "product/DictationMode.h"
#include "product/TranslationLanguage.h"
#include "ui/tokens/PortalMetrics.h"
#include "usage/UsageDayKeys.h"

#include <QLocale>
#include <cmath>

using namespace Qt::StringLiterals;

namespace HomeSetup {

QList<HomeSetupItem> items(DictationMode mode, const QString& languageSummary, const QString& translationLanguage,
                           MicPreference preference)
{
    return {
        {u"rewrite"_s, u"Rewrite"_s, preferenceTitle(mode), false, u"pencil-line"_s, SettingsSection::dictation},
        {u"languages"_s, u"Languages you speak"_s, languageSummary, true, u"globe"_s, SettingsSection::dictation},
        {u"translation"_s, u"Translation"_s, translation(translationLanguage), false, u"bubble"_s,
         SettingsSection::translation},
        {u"microphone"_s, u"Microphone"_s, microphone(preference), false, u"mic"_s, SettingsSection::dictation},
    };
}

QString microphone(MicPreference preference)
{
    return preference == MicPreference::builtIn ? u"Built-in microphone"_s : u"System default"_s;
}

QString translation(const QString& code)
{
    return u"Into "_s + TranslationLanguage::find(code).name;
}

}

namespace HomeShortcuts {

QStringList triggerCaps(const TriggerKey& key)
{
    if (key.kind() == TriggerKey::Kind::controlOptionSpace)
        return {u"⌃"_s, u"⌥"_s, u"Space"_s};
    if (key.kind() != TriggerKey::Kind::custom)
        return {key.shortName()};
    QStringList caps;
    for (QChar symbol : TriggerKey::modifierLabel(key.flagMask()))
        caps.append(QString(symbol));
    caps.append(TriggerKey::keyLabel(key.keyCode()).value_or(u"?"_s));
    return caps;
}

QList<HomeShortcutRow> rows(const TriggerKey& key, bool doubleTapTranslates, bool pasteLastShortcut)
{
    QList<HomeShortcutRow> rows{{u"Dictate"_s, triggerCaps(key), std::nullopt}};
    if (doubleTapTranslates && key.kind() == TriggerKey::Kind::fn)
        rows.append({u"Translate"_s, {key.shortName(), key.shortName()}, u"double-press"_s});
    if (pasteLastShortcut)
        rows.append({u"Paste last dictation"_s, {u"⌃"_s, u"⌥"_s, u"V"_s}, std::nullopt});
    rows.append({u"Cancel"_s, {u"esc"_s}, std::nullopt});
    return rows;
}

}

namespace HomeRecentFormat {

QList<HistoryItem> items(const QList<HistoryItem>& history)
{
    QList<HistoryItem> newest;
    for (qsizetype index = history.size() - 1; index >= 0 && newest.size() < count; --index)
        newest.append(history.at(index));
    return newest;
}

QString time(const QDateTime& date, const QDateTime& now, const QTimeZone& zone, const QString& locale)
{
    const QLocale language(locale);
    const QDateTime local = date.toTimeZone(zone);
    if (local.date() == now.toTimeZone(zone).date())
        return language.toString(local.time(), QLocale::ShortFormat);
    return language.toString(local.date(), u"MMM d"_s);
}

std::optional<QString> translationLanguage(const QString& mode)
{
    if (!mode.startsWith(u"translate"_s))
        return std::nullopt;
    const qsizetype arrow = mode.indexOf(u'→');
    if (arrow < 0)
        return std::nullopt;
    const QString code = mode.mid(arrow + 1);
    for (const TranslationLanguage& language : TranslationLanguage::all()) {
        if (language.code == code)
            return language.name;
    }
    return std::nullopt;
}

Meta meta(const HistoryItem& item)
{
    Meta meta;
    if (item.app && !item.app->isEmpty())
        meta.app = item.app;
    if (HistoryFilter::isTranslation(item)) {
        const auto language = translationLanguage(item.mode);
        meta.translation = language ? u"Translated to "_s + *language : u"Translation"_s;
    } else if (const auto mode = fromRaw<DictationMode>(item.mode)) {
        meta.mode = preferenceTitle(*mode);
    }
    return meta;
}

}

namespace HomeLearning {

QString monthPrefix(const QDateTime& now, const QTimeZone& zone)
{
    return UsageDayKeys::dayKey(now, zone).left(8);
}

QList<Term> learnedThisMonth(const QList<Term>& terms, const QDateTime& now, const QTimeZone& zone)
{
    const QString prefix = monthPrefix(now, zone);
    QList<Term> month;
    for (const Term& term : terms) {
        if (term.provenance == LearnedTermStore::Provenance::learned && term.created.startsWith(prefix))
            month.append(term);
    }
    // Newest first; of equal days, the later entry of the list first.
    std::reverse(month.begin(), month.end());
    std::stable_sort(month.begin(), month.end(), [](const Term& a, const Term& b) { return a.created > b.created; });
    return month;
}

State state(bool available, bool learnFromCorrections, const QList<Term>& terms, const QDateTime& now,
            const QTimeZone& zone)
{
    if (!available)
        return {State::Kind::paused, 0, {}};
    if (!learnFromCorrections)
        return {State::Kind::off, 0, {}};
    const QList<Term> month = learnedThisMonth(terms, now, zone);
    State on{State::Kind::on, int(month.size()), {}};
    for (qsizetype index = 0; index < month.size() && index < maximumChips; ++index)
        on.chips.append(month.at(index).term);
    return on;
}

QString unit(int count)
{
    return count == 1 ? u"word learned"_s : u"words learned"_s;
}

}

namespace HomeLayout {

double mainPaneWidth(double environmentMainWidth, double measuredPage)
{
    return environmentMainWidth > 0 ? environmentMainWidth : measuredPage + 2 * Portal::Metrics::pageSidePadding;
}

bool showsSideColumn(double environmentMainWidth, double measuredPage)
{
    return MacHubWindow::showsSideColumn(mainPaneWidth(environmentMainWidth, measuredPage));
}

double stickyOffset(std::optional<double> viewportTop, double rowTop, double rowHeight, double columnHeight)
{
    if (!viewportTop || !std::isfinite(rowHeight) || !std::isfinite(columnHeight))
        return 0;
    return std::min(std::max(0.0, *viewportTop + stickyTop - rowTop), std::max(0.0, rowHeight - columnHeight));
}

}
