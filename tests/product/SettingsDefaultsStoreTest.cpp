#include "core/store/InMemoryDefaults.h"
#include "core/store/JsonFileDefaults.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

using namespace Qt::StringLiterals;

TEST(SettingsDefaultsStore, ReadingsDependOnTheStoredType)
{
    InMemoryDefaults store;
    store.set(u"flag"_s, true);
    store.set(u"number"_s, 2.75);
    store.set(u"zero"_s, 0);
    store.set(u"text"_s, u"yes"_s);
    store.set(u"texts"_s, QJsonArray{u"a"_s, u"b"_s});
    store.set(u"mixed"_s, QJsonArray{u"a"_s, 1});

    EXPECT_TRUE(store.boolValue(u"flag"_s));
    EXPECT_TRUE(store.boolValue(u"number"_s));
    EXPECT_FALSE(store.boolValue(u"zero"_s));
    EXPECT_FALSE(store.boolValue(u"text"_s));
    EXPECT_FALSE(store.boolValue(u"absent"_s));
    EXPECT_EQ(store.doubleValue(u"flag"_s), 1.0);
    EXPECT_EQ(store.doubleValue(u"number"_s), 2.75);
    EXPECT_EQ(store.doubleValue(u"text"_s), 0.0);
    EXPECT_EQ(store.integer(u"number"_s), 2);
    EXPECT_EQ(store.string(u"text"_s), u"yes"_s);
    EXPECT_EQ(store.string(u"number"_s), std::nullopt);
    EXPECT_EQ(store.stringArray(u"texts"_s), (QStringList{u"a"_s, u"b"_s}));
    EXPECT_EQ(store.stringArray(u"mixed"_s), std::nullopt);
    EXPECT_EQ(store.stringArray(u"text"_s), std::nullopt);

    store.set(u"flag"_s, QJsonValue(QJsonValue::Undefined));
    store.remove(u"number"_s);
    EXPECT_FALSE(store.contains(u"flag"_s));
    EXPECT_FALSE(store.contains(u"number"_s));
    EXPECT_EQ(store.writeCount(), 8);
    EXPECT_EQ(InMemoryDefaults::snapshot(store)->dictionaryRepresentation(), store.dictionaryRepresentation());
}

TEST(SettingsDefaultsStore, FileKeepsTypesAndIsPrivate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"config/Vorlentic/defaults.json"_s);
    {
        JsonFileDefaults store(path);
        store.set(u"flag"_s, false);
        store.set(u"timeout"_s, 0.35);
        store.set(u"address"_s, u"https://example.test/v1"_s);
        store.set(u"languages"_s, QJsonArray{u"en"_s, u"zh"_s});
        store.set(u"gone"_s, 1);
        store.remove(u"gone"_s);
        store.flush();
        struct stat info { };
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    JsonFileDefaults reloaded(path);
    EXPECT_EQ(reloaded.dictionaryRepresentation(),
              (QJsonObject{{u"flag"_s, false},
                           {u"timeout"_s, 0.35},
                           {u"address"_s, u"https://example.test/v1"_s},
                           {u"languages"_s, QJsonArray{u"en"_s, u"zh"_s}}}));
    EXPECT_TRUE(reloaded.isPersisting());
}

TEST(SettingsDefaultsStore, MalformedFileIsMovedAsideNotOverwritten)
{
    for (const QByteArray& content : {QByteArray("{\"playSounds\": fal"), QByteArray("[1, 2]"), QByteArray()}) {
        QTemporaryDir dir;
        const QString path = dir.filePath(u"defaults.json"_s);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        JsonFileDefaults store(path);
        EXPECT_TRUE(store.dictionaryRepresentation().isEmpty());
        store.set(u"playSounds"_s, true);
        store.flush();

        const QStringList aside = QDir(dir.path()).entryList({u"defaults.json.malformed-*"_s}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << content.constData();
        QFile kept(dir.filePath(aside.first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), content);
        EXPECT_EQ(JsonFileDefaults(path).dictionaryRepresentation(), (QJsonObject{{u"playSounds"_s, true}}));
    }
}

TEST(SettingsDefaultsStore, UnreadableFileIsLeftAlone)
{
    QTemporaryDir dir;
    const QString target = dir.filePath(u"elsewhere.json"_s);
    const QString path = dir.filePath(u"defaults.json"_s);
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"playSounds\": false}");
    file.close();
    ASSERT_TRUE(QFile::link(target, path));

    JsonFileDefaults store(path);
    EXPECT_FALSE(store.isPersisting());
    store.set(u"playSounds"_s, true);
    store.flush();
    EXPECT_EQ(store.object(u"playSounds"_s), QJsonValue(true));
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("{\"playSounds\": false}"));
}

// A read-only store never touches the file; a writing one keeps what it
// cannot represent in UTF-8 (a lone surrogate) exactly as it was read.
TEST(SettingsDefaultsStore, AReadOnlyStoreLeavesTheFileAndAWriteKeepsEveryText)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"defaults.json"_s);
    const QByteArray original = R"({"odd":"a\ud800b","malformed later":1})";
    const auto writeOriginal = [&] {
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(original);
    };
    const auto contents = [&] {
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    };
    writeOriginal();
    {
        JsonFileDefaults store(path, JsonFileDefaults::Access::readOnly);
        store.set(u"usesTalvenoraAccount"_s, true);
        store.flush();
        EXPECT_EQ(store.object(u"usesTalvenoraAccount"_s), QJsonValue(true));
        EXPECT_FALSE(store.isPersisting());
    }
    EXPECT_EQ(contents(), original);

    {
        JsonFileDefaults store(path);
        store.set(u"other"_s, 1);
        store.flush();
    }
    EXPECT_TRUE(contents().contains(R"("a\ud800b")")) << contents().toStdString();
    EXPECT_EQ(JsonFileDefaults(path).string(u"odd"_s), u"a"_s + QChar(0xD800) + u"b"_s);
}

// Saving one setting writes every other one back exactly as the file held
// it, including numbers a double cannot hold; a number set back as the double
// it reads as is unchanged, and a new 64-bit integer is written in full.
TEST(SettingsDefaultsStore, NumbersGoBackExactlyAsTheFileHeldThem)
{
    struct Case {
        const char* text;
        bool setBackAsDouble;
    };
    const Case cases[] = {
        {.text = "9007199254740993", .setBackAsDouble = false},
        {.text = "9007199254740993", .setBackAsDouble = true},
        {.text = "-9223372036854775808", .setBackAsDouble = false},
        {.text = "18446744073709551616", .setBackAsDouble = true},
        {.text = "123456789012345678901234567890", .setBackAsDouble = false},
        {.text = "0.1000000000000000055511151231257827", .setBackAsDouble = true},
        {.text = "1E+2", .setBackAsDouble = false},
        {.text = "{\"id\": 1311768467294899695, \"tags\": [\"a\\ud800\"]}", .setBackAsDouble = false},
        {.text = "\"a \\\"}, [b\"", .setBackAsDouble = false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        QTemporaryDir dir;
        const QString path = dir.filePath(u"defaults.json"_s);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray("{\n  \"held\" : ") + c.text + ",\n  \"other\" : 1\n}");
        file.close();
        {
            JsonFileDefaults store(path);
            if (c.setBackAsDouble)
                store.set(u"held"_s, store.object(u"held"_s)->toDouble());
            store.set(u"other"_s, 2);
            store.set(u"id"_s, QJsonValue(qint64(-1311768467294899695)));
            store.flush();
        }
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(file.readAll(), QByteArray("{\n  \"held\" : ") + c.text
                      + ",\n  \"id\" : -1311768467294899695,\n  \"other\" : 2\n}");
        file.close();
    }

    // A changed value is written as it now is, and a whole number read from
    // the file reads back in full.
    QTemporaryDir dir;
    const QString path = dir.filePath(u"defaults.json"_s);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(R"({"held": 9007199254740993, "other": 1})");
    file.close();
    {
        JsonFileDefaults store(path);
        EXPECT_EQ(store.integer(u"held"_s), 9007199254740993);
        store.set(u"held"_s, 0.5);
        store.flush();
    }
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("{\n  \"held\" : 0.5,\n  \"other\" : 1\n}"));
}
