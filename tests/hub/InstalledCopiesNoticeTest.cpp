// The installed-copies notice: which rows it shows for a report, how paths
// and versions read, that each row's button reveals exactly its own copy,
// and how it looks; and the home page's banner that follows the monitor.
#include "hub/copies/InstalledCopiesNotice.h"
#include "hub/pages/home/HomePortalPage.h"
#include "product/copies/InstalledCopiesMonitor.h"

#include "support/Snapshot.h"
#include "ui/controls/PortalPill.h"
#include "ui/controls/PortalText.h"
#include "ui/hub/HubPillButton.h"
#include "ui/tokens/PortalColor.h"
#include "ui/type/FontLoader.h"

#include <QPainter>

#include "HubFixture.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

const QString home = u"/home/synthetic"_s;
const InstalledCopy downloaded{u"/home/synthetic/Downloads/vorlentic"_s, u"1.1.19"_s};
const InstalledCopy installed{u"/usr/bin/vorlentic"_s, u"1.1.19"_s};
const InstalledCopy older{u"/home/synthetic/.local/bin/vorlentic"_s, u"1.1.13"_s};
// Only begins like the home folder: shown in full.
const InstalledCopy unversioned{u"/home/syntheticOther/vorlentic"_s, std::nullopt};

QStringList texts(const QWidget& widget, const QString& name)
{
    QStringList found;
    for (const PortalText* text : widget.findChildren<PortalText*>(name))
        found.append(text->text());
    return found;
}

// The page behind the card, so both looks render as they show.
class PageBackground final : public QWidget {
protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter(this).fillRect(rect(), Portal::color(Portal::Tokens::bg).resolve(this));
    }
};

QStringList rowLabels(const QWidget& notice)
{
    QStringList labels;
    for (int index = 0;; ++index) {
        const auto* row = notice.findChild<QWidget*>(u"installed-copies-row-"_s + QString::number(index));
        if (!row)
            return labels;
        labels.append(row->findChildren<PortalText*>().first()->text());
    }
}

}

TEST(InstalledCopiesNoticeTest, RowsFollowTheReport)
{
    struct Case {
        const char* name;
        InstalledCopiesReport report;
        QStringList labels;
        QStringList paths;
        QStringList versions;
        int lines;
    };
    const Case cases[] = {
        {"outside an installed place, alone",
         {downloaded, RunningCopyLocation::elsewhere, {}},
         {u"This copy"_s},
         {u"~/Downloads/vorlentic"_s},
         {u"Version 1.1.19"_s},
         1},
        {"installed, one other",
         {installed, RunningCopyLocation::applications, {older}},
         {u"Other copy"_s},
         {u"~/.local/bin/vorlentic"_s},
         {u"Version 1.1.13"_s},
         2},
        {"outside, two others, one without a version",
         {downloaded, RunningCopyLocation::elsewhere, {older, unversioned}},
         {u"This copy"_s, u"Other copy"_s, u"Other copy"_s},
         {u"~/Downloads/vorlentic"_s, u"~/.local/bin/vorlentic"_s, u"/home/syntheticOther/vorlentic"_s},
         {u"Version 1.1.19"_s, u"Version 1.1.13"_s},
         2},
    };
    for (const Case& test : cases) {
        SCOPED_TRACE(test.name);
        const InstalledCopiesNotice notice(test.report, home, [](const InstalledCopy&) {});
        EXPECT_EQ(texts(notice, u"installed-copies-title"_s).size(), 1);
        EXPECT_EQ(texts(notice, u"installed-copies-line"_s).size(), test.lines);
        EXPECT_EQ(rowLabels(notice), test.labels);
        EXPECT_EQ(texts(notice, u"installed-copies-path"_s), test.paths);
        EXPECT_EQ(texts(notice, u"installed-copies-version"_s), test.versions);
        EXPECT_EQ(texts(notice, u"installed-copies-footer"_s), QStringList{InstalledCopiesNotice::footer});
    }
}

TEST(InstalledCopiesNoticeTest, EachButtonRevealsItsOwnCopy)
{
    QList<InstalledCopy> revealed;
    const InstalledCopiesReport report{downloaded, RunningCopyLocation::elsewhere, {older, unversioned}};
    InstalledCopiesNotice notice(report, home, [&](const InstalledCopy& copy) { revealed.append(copy); });
    const auto buttons = notice.findChildren<HubPillButton*>(u"installed-copies-reveal"_s);
    ASSERT_EQ(buttons.size(), 3);
    buttons[2]->click();
    buttons[0]->click();
    EXPECT_EQ(revealed, (QList<InstalledCopy>{unversioned, downloaded}));
}

TEST(InstalledCopiesNoticeTest, LooksTheSameInBothLooks)
{
    FontLoader::registerBundledFonts();
    const InstalledCopiesReport report{downloaded, RunningCopyLocation::elsewhere, {older}};
    PageBackground page;
    auto* notice = new InstalledCopiesNotice(
        report, home, [](const InstalledCopy&) {}, &page);
    const int height = notice->heightForWidth(560) > 0 ? notice->heightForWidth(560) : notice->sizeHint().height();
    page.resize(584, height + 24);
    notice->setGeometry(12, 12, 560, height);
    for (Appearance look : {Appearance::light, Appearance::dark}) {
        const QString suffix = look == Appearance::light ? u"-light"_s : u"-dark"_s;
        EXPECT_TRUE(Snapshot::matches(Snapshot::render(page, look), u"hub"_s, u"installed-copies-notice"_s + suffix));
    }
}

TEST(InstalledCopiesNoticeTest, TheHomeBannerFollowsTheMonitorAndOpensAbout)
{
    HubFixture fixture;
    InstalledCopiesMonitor monitor;
    std::optional<InstalledCopiesReport> current;
    monitor.setSource([&] { return current; });
    HubContext context = fixture.context();
    context.copies = &monitor;
    HomePortalPage page(context, DictationReadiness::ready);
    const auto banner = [&] { return page.findChild<PortalPill*>(u"home-banner-installedCopies"_s); };
    EXPECT_FALSE(banner());

    current = InstalledCopiesReport{installed, RunningCopyLocation::applications, {older}};
    monitor.refresh();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(banner());
    banner()->click();
    ASSERT_TRUE(fixture.ui.routeRequest());
    const auto* go = std::get_if<PortalRouteRequest::Go>(&fixture.ui.routeRequest()->kind);
    ASSERT_TRUE(go);
    const auto* settings = std::get_if<PortalDestination::Settings>(&go->destination.place);
    ASSERT_TRUE(settings);
    EXPECT_EQ(settings->section, SettingsSection::about);

    // The extra copy went to the Trash and the application came back.
    current = InstalledCopiesReport{installed, RunningCopyLocation::applications, {}};
    monitor.refresh();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(banner());
}
