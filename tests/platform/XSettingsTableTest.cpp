// Reading the settings property an XSETTINGS manager publishes.
#include "platform/linux/XSettingsTable.h"
#include "support/XSettingsBytes.h"

#include <gtest/gtest.h>

TEST(XSettingsTable, ReadsIntegersPastStringsAndColoursInEitherByteOrder)
{
    for (const bool bigEndian : {false, true}) {
        XSettingsBytes settings(bigEndian, 7);
        settings.string("Net/ThemeName", "Adwaita-dark")
            .color("Gtk/Colour")
            .integer("Gtk/EnableAnimations", 0)
            .integer("Xft/DPI", -1);
        const auto table = XSettingsTable::parse(settings.bytes());
        ASSERT_TRUE(table) << "big-endian: " << bigEndian;
        EXPECT_EQ(table->size(), 4);
        EXPECT_EQ(table->integer("Gtk/EnableAnimations"), 0);
        EXPECT_EQ(table->integer("Xft/DPI"), -1);
        EXPECT_FALSE(table->integer("Net/ThemeName")) << "a string is no integer";
        EXPECT_FALSE(table->integer("Gtk/CursorBlink"));
    }
    const auto empty = XSettingsTable::parse(XSettingsBytes().bytes());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->size(), 0);
}

TEST(XSettingsTable, RefusesABrokenPropertyWhole)
{
    XSettingsBytes settings;
    settings.string("Net/ThemeName", "Adwaita").integer("Gtk/EnableAnimations", 1);
    const QByteArray whole = settings.bytes();
    // Cut anywhere, the property is no settings at all, never half of them.
    for (qsizetype length = 0; length < whole.size(); ++length)
        EXPECT_FALSE(XSettingsTable::parse(whole.first(length))) << "cut at " << length;

    QByteArray unknownType = whole;
    unknownType[12] = 3; // the first setting's type
    QByteArray unknownOrder = whole;
    unknownOrder[0] = 2;
    QByteArray countTooHigh = whole;
    countTooHigh[8] = char(0xff); // claims more settings than it holds
    for (const QByteArray& broken : {unknownType, unknownOrder, countTooHigh})
        EXPECT_FALSE(XSettingsTable::parse(broken));
}
