// Keyboard buses read from a folder laid out like the kernel's sysfs.
#include "platform/linux/SysfsInputBus.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

namespace {
void writeBus(const QString& root, const QString& node, const QByteArray& text)
{
    const QString folder = root + u"/class/input/"_s + node + u"/device/id"_s;
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile file(folder + u"/bustype"_s);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
}
}

TEST(SysfsInputBus, ReadsTheHexadecimalBusOfAnEventNodeAndNothingElse)
{
    QTemporaryDir root;
    ASSERT_TRUE(root.isValid());
    writeBus(root.path(), u"event3"_s, "0011\n");
    writeBus(root.path(), u"event12"_s, "001c\n");
    writeBus(root.path(), u"event4"_s, "usb\n");
    // A file outside the input class that a crafted node name would reach.
    writeBus(root.path(), u"../../elsewhere"_s, "0003\n");

    EXPECT_EQ(SysfsInputBus::read(root.path(), u"/dev/input/event3"_s), quint16(0x11));
    EXPECT_EQ(SysfsInputBus::read(root.path(), u"/dev/input/event12"_s), quint16(0x1C));
    EXPECT_EQ(SysfsInputBus::read(root.path(), u"/dev/input/event4"_s), std::nullopt); // not a number
    EXPECT_EQ(SysfsInputBus::read(root.path(), u"/dev/input/event5"_s), std::nullopt); // no such device
    EXPECT_EQ(SysfsInputBus::read(root.path(), u"/dev/input/mouse0"_s), std::nullopt);
    EXPECT_EQ(SysfsInputBus::read(root.path(), u"/dev/input/../../elsewhere"_s), std::nullopt);
    EXPECT_EQ(SysfsInputBus::read(root.path(), QString()), std::nullopt);
}
