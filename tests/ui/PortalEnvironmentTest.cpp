#include "ui/environment/PortalEnvironment.h"
#include "ui/environment/PortalLayoutProbes.h"

#include <QWidget>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

TEST(PortalEnvironmentTest, AViewReadsTheNearestEnvironmentSetAboveIt)
{
    QWidget window;
    auto* page = new QWidget(&window);
    auto* control = new QWidget(page);
    EXPECT_TRUE(PortalEnvironment::of(control).animates);
    EXPECT_FALSE(PortalEnvironment::of(control).modalCovered);

    PortalEnvironment still;
    still.animates = false;
    PortalEnvironment::set(&window, still);
    EXPECT_FALSE(PortalEnvironment::of(control).animates);

    PortalEnvironment covered = PortalEnvironment::of(page);
    covered.modalCovered = true;
    PortalEnvironment::set(page, covered);
    EXPECT_TRUE(PortalEnvironment::of(control).modalCovered);
    EXPECT_FALSE(PortalEnvironment::of(control).animates);
    EXPECT_FALSE(PortalEnvironment::of(&window).modalCovered);

    PortalEnvironment::clear(page);
    EXPECT_FALSE(PortalEnvironment::of(control).modalCovered);
}

TEST(PortalEnvironmentTest, ViewsReportTheirFramesInTheWindowToTheProbesOfTheirEnvironment)
{
    QWidget window;
    window.resize(300, 200);
    auto* panel = new QWidget(&window);
    panel->setGeometry(20, 30, 200, 100);
    auto* field = new QWidget(panel);
    field->setGeometry(5, 6, 50, 20);
    PortalEnvironment environment;
    environment.probes = std::make_shared<PortalLayoutProbes>();
    PortalEnvironment::set(&window, environment);

    PortalEnvironment::of(field).probes->reportFrame(field, u"settings-dialog"_s, 120);
    const auto probe = environment.probes->find(u"settings-dialog"_s);
    ASSERT_TRUE(probe);
    EXPECT_EQ(probe->frame, QRectF(25, 36, 50, 20));
    EXPECT_EQ(probe->minWidth, 120);
    EXPECT_FALSE(environment.probes->find(u"home-page"_s));
}

}
