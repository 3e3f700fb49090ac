// The plain pieces under every settings page: joining help fragments in the
// interface language, the chip flow and key-row arrangements, and the level
// meter's bars, spoken value and movement.
#include "hub/settings/SettingsCopy.h"
#include "hub/settings/SettingsFlowLayout.h"
#include "hub/settings/SettingsKeyRowLayout.h"
#include "hub/settings/SettingsLevelMeter.h"

#include "core/time/VirtualClock.h"
#include "product/L10n.h"
#include "ui/environment/PortalEnvironment.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(SettingsLayoutsTest, HelpFragmentsJoinByLanguage)
{
    const QStringList fragments{u"One."_s, QString(), u"Two."_s};
    const std::vector<std::pair<QString, QString>> table{
        {u"en"_s, u"One. Two."_s}, {u"de"_s, u"One. Two."_s}, {u"zh-Hans"_s, u"One.Two."_s}, {u"ja"_s, u"One.Two."_s}};
    for (const auto& [language, joined] : table) {
        L10n::use(L10n::resourcesRoot(), language);
        EXPECT_EQ(SettingsCopy::join(fragments), joined) << language.toStdString();
        EXPECT_EQ(SettingsCopy::join({}), QString());
        EXPECT_EQ(SettingsCopy::join({QString(), QString()}), QString());
    }
}

TEST(SettingsLayoutsTest, FlowWrapsAtTheWidthAndNeverShrinks)
{
    using Flow = SettingsFlowLayout;
    const auto wrapped = Flow::arrange({{50, 20}, {60, 20}, {70, 20}}, 120.0);
    EXPECT_EQ(wrapped.frames[1].topLeft(), QPointF(56, 0));
    EXPECT_EQ(wrapped.frames[2].topLeft(), QPointF(0, 26));
    EXPECT_EQ(wrapped.size, QSizeF(120, 46));

    const auto unbounded = Flow::arrange({{50, 20}, {60, 20}, {70, 20}}, std::nullopt);
    EXPECT_EQ(unbounded.size, QSizeF(192, 20));

    const auto even = Flow::arrange({{40, 20}, {40, 20}, {40, 20}}, 100.0);
    EXPECT_EQ(even.frames[1].x(), 46);
    EXPECT_EQ(even.frames[2].topLeft(), QPointF(0, 26));
    EXPECT_EQ(even.size, QSizeF(100, 46));

    // A child wider than the width stays whole on the first line; the next wraps below it.
    const auto wide = Flow::arrange({{150, 28}, {30, 20}}, 100.0);
    EXPECT_EQ(wide.frames[0], QRectF(0, 0, 150, 28));
    EXPECT_EQ(wide.frames[1].topLeft(), QPointF(0, 34));
}

TEST(SettingsLayoutsTest, KeyRowKeepsTheFieldWideEnoughOrWraps)
{
    using Row = SettingsKeyRowLayout;
    const auto field = [](double) { return 30.0; };
    const QList<QSizeF> twoButtons{{72, 26}, {72, 26}}; // 150 with the gap between them

    const auto oneLine = Row::arrange(332.0, field, twoButtons, {});
    EXPECT_TRUE(oneLine.oneLine);
    EXPECT_EQ(oneLine.field.width(), 176);
    EXPECT_EQ(oneLine.buttons[0].x(), 182);
    EXPECT_EQ(oneLine.buttons[0].y(), 2); // centred on the 30-high line

    const auto wrapped = Row::arrange(320.0, field, twoButtons, {});
    EXPECT_FALSE(wrapped.oneLine);
    EXPECT_EQ(wrapped.field.width(), 320);
    EXPECT_EQ(wrapped.buttons[0].topLeft(), QPointF(0, 38));
    EXPECT_EQ(wrapped.size.height(), 30 + 8 + 26);

    EXPECT_EQ(Row::arrange(std::nullopt, field, twoButtons, {}).size.width(), 278 + 150);
    const QList<QSizeF> sixty{{60, 26}};
    EXPECT_TRUE(Row::arrange(236.0, field, sixty, {}).oneLine);
    EXPECT_FALSE(Row::arrange(235.0, field, sixty, {}).oneLine);
    // Only the field: the gap is still kept.
    const auto alone = Row::arrange(176.0, field, {}, {});
    EXPECT_TRUE(alone.oneLine);
    EXPECT_EQ(alone.field.width(), 170);
}

TEST(SettingsLayoutsTest, LevelMeterLightsBarsAndReadsPercent)
{
    L10n::use(L10n::resourcesRoot(), u"en"_s);
    struct Case {
        float level;
        int lit;
        QString spoken;
    };
    const std::vector<Case> table{{0.0f, 0, u"0 %"_s},
                                  {1.5f, 14, u"100 %"_s},
                                  {0.004f, 1, u"0 %"_s},
                                  {0.125f, 2, u"13 %"_s},
                                  {0.5f, 7, u"50 %"_s}};
    for (const Case& row : table) {
        int lit = 0;
        for (int bar = 0; bar < SettingsLevelMeter::bars; ++bar)
            lit += SettingsLevelMeter::isLit(row.level, bar);
        EXPECT_EQ(lit, row.lit) << row.level;
        EXPECT_EQ(SettingsLevelMeter::accessibleValue(row.level), row.spoken) << row.level;
    }
    QList<double> heights;
    for (int bar = 0; bar < SettingsLevelMeter::bars; ++bar)
        heights.append(SettingsLevelMeter::litHeight(bar));
    EXPECT_EQ(heights, (QList<double>{6, 9, 13, 16, 8, 11, 15, 18, 10, 13, 17, 18, 12, 15}));
    EXPECT_EQ(SettingsLevelMeter::accessibleValue(std::nanf("")), u"0 %"_s);
}

// A new level is reached over 0.08 s on the window's clock; with animations
// off it is drawn at once.
TEST(SettingsLayoutsTest, LevelMeterMovesToANewLevelOverEightyMilliseconds)
{
    using namespace std::chrono_literals;
    VirtualClock clock;
    SettingsLevelMeter meter(0.0f);
    PortalEnvironment environment;
    environment.clock = &clock;
    PortalEnvironment::set(&meter, environment);

    meter.setLevel(0.8f);
    EXPECT_EQ(meter.level(), 0.8f);
    EXPECT_EQ(meter.accessibleDescription(), u"80 %"_s) << "assistive technologies hear the level at once";
    clock.advance(40ms);
    EXPECT_GT(meter.shownLevel(), 0.2f);
    EXPECT_LT(meter.shownLevel(), 0.6f);
    clock.advance(50ms);
    EXPECT_EQ(meter.shownLevel(), 0.8f);

    environment.animates = false;
    PortalEnvironment::set(&meter, environment);
    meter.setLevel(0.1f);
    EXPECT_EQ(meter.shownLevel(), 0.1f);
}
