#include "hub/pages/dictionary/DictionaryPageLogic.h"

#include "hub/pages/dictionary/DictionaryWordSheetLogic.h"
#include "hub/pages/dictionary/LearnedWordsCopy.h"
#include "ui/tokens/PortalMetrics.h"

#include <QCalendar>
#include <QDate>
#include <QLocale>
#include <QRegularExpression>

using Chip = DictionaryGridModel::Chip;

std::optional<QString> DictionaryTitleMenuItem::title() const
{
    switch (kind) {
    case Kind::clearLearned:
        return QStringLiteral("Clear learned words\u2026");
    case Kind::importFromFile:
        return QStringLiteral("Import from file\u2026");
    case Kind::manage:
        return QStringLiteral("Words not learned again\u2026");
    case Kind::separator:
        return std::nullopt;
    }
    return std::nullopt;
}

namespace DictionaryPageLogic {

QString learnToggleTooltip(bool available)
{
    return available ? LearnedWordsCopy::availableExplanation : LearnedWordsCopy::pausedExplanation;
}

std::optional<QString> privacyLine(bool hasCoordinator, bool available)
{
    if (hasCoordinator && available)
        return LearnedWordsCopy::availableExplanation;
    return std::nullopt;
}

QString readOnlyNotice(DictionaryListModel::Notice notice, bool available, bool learnFromCorrections)
{
    const bool on = LearnedWordsCopy::noticeLearningOn(available, learnFromCorrections);
    const auto asked = notice == DictionaryListModel::Notice::partial ? DictionaryListModel::Notice::partial
                                                                      : DictionaryListModel::Notice::readOnly;
    return LearnedWordsCopy::noticeText(asked, on).value_or(LearnedWordsCopy::readOnlyNotice);
}

std::optional<DictionaryNoticeBanner> banner(bool hasCoordinator, bool available, bool learnFromCorrections,
                                             DictionaryListModel::Notice notice)
{
    const LearnedWordsCopy::HeaderCopy copy = LearnedWordsCopy::headerCopy(available, learnFromCorrections, notice);
    QStringList lines;
    if (copy.notice)
        lines.append(*copy.notice);
    if (hasCoordinator) {
        if (available && !learnFromCorrections) {
            lines.append(learningOffLine);
        } else if (!available) {
            lines.append(copy.subtitle);
            if (copy.savedWordsLine)
                lines.append(*copy.savedWordsLine);
            if (copy.manualPath)
                lines.append(*copy.manualPath);
        }
    }
    if (lines.isEmpty())
        return std::nullopt;
    return DictionaryNoticeBanner{.lines = lines, .warning = copy.notice.has_value()};
}

std::vector<DictionaryTitleMenuItem> titleMenu(bool hasCoordinator, bool hasLearned, bool canChange)
{
    using K = DictionaryTitleMenuItem::Kind;
    if (!hasCoordinator)
        return {{.kind = K::importFromFile, .enabled = true}};
    return {{.kind = K::importFromFile, .enabled = true},
            {.kind = K::manage, .enabled = true},
            {.kind = K::separator, .enabled = true},
            {.kind = K::clearLearned, .enabled = hasLearned && canChange}};
}

int columnCount(double mainWidth)
{
    if (mainWidth < oneColumnBelowMainWidth)
        return 1;
    if (mainWidth <= twoColumnMaxMainWidth)
        return 2;
    return 3;
}

double mainWidth(double contentWidth)
{
    return contentWidth + 2 * Portal::Metrics::pageSidePadding;
}

std::optional<DictionaryGridModel::EmptyLines> emptyLines(const DictionaryGridModel& grid, bool available)
{
    const auto lines = grid.emptyLines(grid.filter(), grid.query());
    if (!lines)
        return std::nullopt;
    if (!grid.query().trimmed().isEmpty())
        return lines;
    return DictionaryGridModel::filterEmpty(grid.filter(), available);
}

bool needsReveal(const QString& chipID, const std::vector<Chip>& visible)
{
    return std::none_of(visible.begin(), visible.end(), [&](const Chip& chip) { return chip.id == chipID; });
}

QString displayText(const Chip& chip)
{
    if (chip.kind == Chip::Kind::rule && chip.spoken)
        return *chip.spoken + QStringLiteral(" \u2192 ") + chip.text;
    return chip.text;
}

QString editLabel(const Chip& chip)
{
    return QStringLiteral("Edit ") + displayText(chip);
}

QString moreLabel(const Chip& chip)
{
    return QStringLiteral("More actions for ") + displayText(chip);
}

QString removedToast(const Chip& chip)
{
    return QStringLiteral("Removed ") + displayText(chip) + QStringLiteral(" from dictionary");
}

QString iconTooltip(const Chip& chip, const QString& language)
{
    switch (chip.kind) {
    case Chip::Kind::edited:
        return QStringLiteral("Learned, then edited by you");
    case Chip::Kind::manual:
        return QStringLiteral("Added by you");
    case Chip::Kind::rule:
        return QStringLiteral("Typed as \u201C") + chip.text + QStringLiteral("\u201D when you say \u201C")
            + chip.spoken.value_or(QString()) + QStringLiteral("\u201D");
    case Chip::Kind::learned:
        if (chip.date) {
            if (const auto day = shortDay(*chip.date, language))
                return QStringLiteral("Learned from your correction \u00B7 ") + *day;
        }
        return QStringLiteral("Auto-added");
    }
    return {};
}

std::optional<QString> shortDay(const QString& day, const QString& language)
{
    // Strict: exactly yyyy-MM-dd naming a real day.
    static const QRegularExpression shape(QStringLiteral("^\\d{4}-\\d{2}-\\d{2}$"));
    if (!shape.match(day).hasMatch())
        return std::nullopt;
    const QDate date = QDate::fromString(day, QStringLiteral("yyyy-MM-dd"));
    if (!date.isValid())
        return std::nullopt;
    const QLocale locale(language);
    // Month and day in the order the locale writes them.
    const QString numeric = locale.dateFormat(QLocale::ShortFormat);
    const bool dayFirst = numeric.indexOf(u'd') >= 0 && numeric.indexOf(u'd') < numeric.indexOf(u'M');
    const QString month = locale.monthName(date.month(), QLocale::ShortFormat);
    return dayFirst ? QStringLiteral("%1 %2").arg(date.day()).arg(month)
                    : QStringLiteral("%1 %2").arg(month).arg(date.day());
}

QString symbol(DictionaryGridModel::MenuAction action)
{
    switch (action) {
    case DictionaryGridModel::MenuAction::edit:
        return QStringLiteral("pencil");
    case DictionaryGridModel::MenuAction::remove:
        return QStringLiteral("trash");
    case DictionaryGridModel::MenuAction::removeAndSuppress:
        return QStringLiteral("nosign");
    }
    return {};
}

std::optional<TextRemoval> removal(const Chip& chip, const DictionaryTexts& current)
{
    const std::optional<DictionaryTexts> after = DictionaryGridModel::textRemoval(chip, current);
    if (!after)
        return std::nullopt;
    return TextRemoval{.before = current, .after = *after};
}

std::optional<DictionaryTexts> undoRemoval(const DictionaryTexts& before, const DictionaryTexts& after,
                                           const DictionaryTexts& current)
{
    if (current == after)
        return before;
    return std::nullopt;
}

std::optional<QString> removalToast(LearnedTermStore::ChangeOutcome outcome, const Chip& chip,
                                    const QString& readOnlyNotice)
{
    using O = LearnedTermStore::ChangeOutcome;
    switch (outcome) {
    case O::done:
        return removedToast(chip);
    case O::stale:
    case O::saveFailed:
        return DictionaryWordSheetLogic::saveFailedMessage;
    case O::readOnly:
        return readOnlyNotice;
    case O::notFound:
    case O::invalid:
    case O::duplicate:
    case O::unchanged:
        return std::nullopt;
    }
    return std::nullopt;
}

}
