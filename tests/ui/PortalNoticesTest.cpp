#include "PortalTestPage.h"
#include "support/Snapshot.h"
#include "ui/controls/HighlightedText.h"
#include "ui/controls/PortalBanner.h"
#include "ui/controls/PortalEmptyState.h"
#include "ui/controls/PortalPill.h"
#include "ui/controls/PortalText.h"
#include "ui/controls/PortalToast.h"
#include "ui/environment/PortalEnvironment.h"
#include "ui/environment/PortalLayoutProbes.h"
#include "ui/tokens/PortalColor.h"
#include "ui/type/FontLoader.h"

#include <QAbstractButton>
#include <QPainter>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

using Page = PortalTestPage;

QStringList marked(const QString& text, const QString& query)
{
    QStringList found;
    for (const PortalText::Range& range : HighlightedText::ranges(text, query))
        found.append(text.mid(range.start, range.length));
    return found;
}

TEST(PortalNoticesTest, SearchMatchesIgnoreCaseAndAccentsAndNeverOverlap)
{
    const struct {
        QString text;
        QString query;
        QStringList expected;
    } cases[] = {
        {u"Café notes for the CAFE team, cafe at 9"_s, u"cafe"_s, {u"Café"_s, u"CAFE"_s, u"cafe"_s}},
        {u"Cafe\u0301 au lait"_s, u"café"_s, {u"Cafe\u0301"_s}},
        {u"notes"_s, u" \n"_s, {}},
        {u"Café notes"_s, u" notes "_s, {u"notes"_s}},
        {u"aaaa"_s, u"aa"_s, {u"aa"_s, u"aa"_s}},
        {u"今天的会议纪要，会议室三"_s, u"会议"_s, {u"会议"_s, u"会议"_s}},
        {u"Ask **Mara** about [the link](x) and `code` <b>"_s, u"Mara"_s, {u"Mara"_s}},
        {QString(), u"a"_s, {}},
    };
    for (const auto& example : cases)
        EXPECT_EQ(marked(example.text, example.query), example.expected) << example.text.toStdString();
}

TEST(PortalNoticesTest, BannersChooseTheirIconAndMoveActionsUnderANarrowText)
{
    FontLoader::registerBundledFonts();
    EXPECT_EQ(PortalBanner::defaultGlyph(PortalBanner::Style::notice), u"info-circle"_s);
    EXPECT_EQ(PortalBanner::defaultGlyph(PortalBanner::Style::attention), u"warning-triangle"_s);
    EXPECT_EQ(PortalBanner::defaultGlyph(PortalBanner::Style::noticeWarning), u"warning-triangle"_s);

    const PortalBanner plain(PortalBanner::Style::notice, {{}, {}, {u"Nothing to do."_s}, true});
    EXPECT_FALSE(plain.minimumLeadingWidth().has_value()) << "no actions, no minimum";

    Page page;
    auto probes = std::make_shared<PortalLayoutProbes>();
    PortalEnvironment environment;
    environment.probes = probes;
    PortalEnvironment::set(&page, environment);
    auto* column = new QVBoxLayout(&page);
    auto* retry = new PortalPill(u"Try again"_s, PortalPill::Kind::soft, PortalControlSize::small);
    auto* banner
        = new PortalBanner(PortalBanner::Style::attention,
                           {{}, u"Microphone unavailable"_s, {u"Check the input device."_s}, false, true}, {retry});
    column->addWidget(banner);
    EXPECT_EQ(*banner->minimumLeadingWidth(), PortalBanner::minimumTextWidth);
    EXPECT_EQ(banner->probeIdentifier(), u"banner-text-Microphone unavailable"_s);

    page.resize(700, page.heightForWidth(700));
    page.show();
    column->activate();
    const int wideTop = retry->mapTo(banner, QPoint()).y();
    page.resize(330, page.heightForWidth(330));
    QCoreApplication::sendPostedEvents();
    column->activate();
    const int narrowTop = retry->mapTo(banner, QPoint()).y();
    EXPECT_GT(narrowTop, wideTop + 20) << "the button moved under the text";
    const auto probe = probes->find(banner->probeIdentifier());
    ASSERT_TRUE(probe.has_value());
    EXPECT_EQ(probe->minWidth, PortalBanner::minimumTextWidth);
}

TEST(PortalNoticesTest, ToastMessagesLastByTheirActionAndAreEqualOnlyToTheirCopies)
{
    const PortalToastMessage plain(u"Copied"_s, {}, {}, false, {});
    EXPECT_EQ(plain.duration(), std::chrono::milliseconds(1800));
    EXPECT_EQ(plain.shownText(), u"Copied"_s);
    const PortalToastMessage undo(u"Deleted from history"_s, {}, u"Undo"_s, false, [] {});
    EXPECT_EQ(undo.duration(), std::chrono::milliseconds(5000));
    const PortalToastMessage titleOnly(u"Deleted"_s, {}, u"Undo"_s, false, {});
    EXPECT_EQ(titleOnly.duration(), std::chrono::milliseconds(1800)) << "the action decides, not its title";
    const PortalToastMessage sticky(u"Import failed"_s, {}, u"Retry"_s, true, [] {});
    EXPECT_FALSE(sticky.duration().has_value());
    const PortalToastMessage summary(u"Added 3 words."_s, {u"1 was already in your dictionary."_s}, {}, false, {});
    EXPECT_EQ(summary.shownText(), u"Added 3 words. 1 was already in your dictionary."_s);

    const PortalToastMessage again(u"Copied"_s, {}, {}, false, {});
    EXPECT_FALSE(plain == again);
    const PortalToastMessage copy = plain;
    EXPECT_TRUE(plain == copy);
}

TEST(PortalNoticesTest, AToastRunsItsActionThenDismissesAndKeepsItsWidth)
{
    FontLoader::registerBundledFonts();
    QStringList calls;
    PortalToast toast(PortalToastMessage(u"Deleted from history"_s, {}, u"Undo"_s, true, [&] { calls << u"undo"_s; }),
                      [&] { calls << u"dismiss"_s; });
    ASSERT_NE(toast.actionButton(), nullptr);
    ASSERT_NE(toast.dismissButton(), nullptr);
    EXPECT_EQ(toast.dismissButton()->accessibleName(), u"Dismiss"_s);
    toast.actionButton()->click();
    EXPECT_EQ(calls, (QStringList{u"undo"_s, u"dismiss"_s}));
    toast.dismissButton()->click();
    EXPECT_EQ(calls.last(), u"dismiss"_s);

    PortalToast plain(PortalToastMessage(u"Copied"_s, {}, {}, false, {}), [] {});
    EXPECT_EQ(plain.actionButton(), nullptr);
    EXPECT_EQ(plain.dismissButton(), nullptr);

    PortalToast longText(PortalToastMessage(QString(u"A sentence that goes on. "_s).repeated(12), {}, {}, false, {}),
                         [] {});
    longText.adjustSize();
    EXPECT_LE(longText.textView()->width(), 492);
    EXPECT_LE(longText.width(), 520);
    EXPECT_GT(longText.height(), 40) << "the text wrapped";
}

TEST(PortalNoticesTest, BannersEmptyStatesToastsAndHighlightsInBothLooks)
{
    FontLoader::registerBundledFonts();
    Page page;
    auto* column = new QVBoxLayout(&page);
    column->addWidget(new PortalBanner(
        PortalBanner::Style::attention,
        {{}, u"Microphone unavailable"_s, {u"Check the input device in the settings."_s}, false, false},
        {new PortalPill(u"Try again"_s, PortalPill::Kind::soft, PortalControlSize::small)}));
    column->addWidget(
        new PortalBanner(PortalBanner::Style::notice, {{}, {}, {u"Dictations stay on this computer."_s}}));
    column->addWidget(
        new PortalBanner(PortalBanner::Style::noticeWarning, {{}, {}, {u"The archive is almost full."_s}}));
    column->addWidget(new HighlightedText(u"Café notes for the CAFE team"_s, u"cafe"_s, Portal::TextStyle::body,
                                          Portal::color(Portal::Tokens::ink1)));
    column->addWidget(new PortalToast(PortalToastMessage(u"Deleted from history"_s, {}, u"Undo"_s, true, [] {}), [] {}),
                      0, Qt::AlignHCenter);
    column->addWidget(new PortalEmptyState(u"No dictations yet"_s, u"What you dictate shows up here."_s));
    page.resize(460, page.heightForWidth(460));
    column->activate();
    for (const Appearance look : {Appearance::light, Appearance::dark}) {
        EXPECT_TRUE(Snapshot::matches(Snapshot::render(page, look), u"ui"_s,
                                      look == Appearance::light ? u"notices-light"_s : u"notices-dark"_s));
    }
}

}
