#include "core/store/InMemoryDefaults.h"
#include "core/store/JsonFileDefaults.h"

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <sys/stat.h>

TEST(SettingsDefaultsStore, ReadingsDependOnTheStoredType)
{
    InMemoryDefaults store;
    store.set("flag", true);
    store.set("number", 2.75);
    store.set("zero", 0);
    store.set("text", "yes");
    store.set("texts", QJsonArray{"a", "b"});
    store.set("mixed", QJsonArray{"a", 1});

    EXPECT_TRUE(store.boolValue("flag"));
    EXPECT_TRUE(store.boolValue("number"));
    EXPECT_FALSE(store.boolValue("zero"));
    EXPECT_FALSE(store.boolValue("text"));
    EXPECT_FALSE(store.boolValue("absent"));
    EXPECT_EQ(store.doubleValue("flag"), 1.0);
    EXPECT_EQ(store.doubleValue("number"), 2.75);
    EXPECT_EQ(store.doubleValue("text"), 0.0);
    EXPECT_EQ(store.integer("number"), 2);
    EXPECT_EQ(store.string("text"), "yes");
    EXPECT_EQ(store.string("number"), std::nullopt);
    EXPECT_EQ(store.stringArray("texts"), (QStringList{"a", "b"}));
    EXPECT_EQ(store.stringArray("mixed"), std::nullopt);
    EXPECT_EQ(store.stringArray("text"), std::nullopt);

    store.set("flag", QJsonValue(QJsonValue::Undefined));
    store.remove("number");
    EXPECT_FALSE(store.contains("flag"));
    EXPECT_FALSE(store.contains("number"));
    EXPECT_EQ(store.writeCount(), 8);
    EXPECT_EQ(InMemoryDefaults::snapshot(store)->dictionaryRepresentation(), store.dictionaryRepresentation());
}

TEST(SettingsDefaultsStore, FileKeepsTypesAndIsPrivate)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("config/Vorlentic/defaults.json");
    {
        JsonFileDefaults store(path);
        store.set("flag", false);
        store.set("timeout", 0.35);
        store.set("address", "https://example.test/v1");
        store.set("languages", QJsonArray{"en", "zh"});
        store.set("gone", 1);
        store.remove("gone");
        store.flush();
        struct stat info {};
        ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &info), 0);
        EXPECT_EQ(info.st_mode & 0777, 0600u);
    }
    JsonFileDefaults reloaded(path);
    EXPECT_EQ(reloaded.dictionaryRepresentation(),
              (QJsonObject{{"flag", false}, {"timeout", 0.35}, {"address", "https://example.test/v1"},
                           {"languages", QJsonArray{"en", "zh"}}}));
    EXPECT_TRUE(reloaded.isPersisting());
}

TEST(SettingsDefaultsStore, MalformedFileIsMovedAsideNotOverwritten)
{
    for (const QByteArray& content : {QByteArray("{\"playSounds\": fal"), QByteArray("[1, 2]"), QByteArray()}) {
        QTemporaryDir dir;
        const QString path = dir.filePath("defaults.json");
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();

        JsonFileDefaults store(path);
        EXPECT_TRUE(store.dictionaryRepresentation().isEmpty());
        store.set("playSounds", true);
        store.flush();

        const QStringList aside = QDir(dir.path()).entryList({"defaults.json.malformed-*"}, QDir::Files);
        ASSERT_EQ(aside.size(), 1) << content.constData();
        QFile kept(dir.filePath(aside.first()));
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), content);
        EXPECT_EQ(JsonFileDefaults(path).dictionaryRepresentation(), (QJsonObject{{"playSounds", true}}));
    }
}

TEST(SettingsDefaultsStore, UnreadableFileIsLeftAlone)
{
    QTemporaryDir dir;
    const QString target = dir.filePath("elsewhere.json");
    const QString path = dir.filePath("defaults.json");
    QFile file(target);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("{\"playSounds\": false}");
    file.close();
    ASSERT_TRUE(QFile::link(target, path));

    JsonFileDefaults store(path);
    EXPECT_FALSE(store.isPersisting());
    store.set("playSounds", true);
    store.flush();
    EXPECT_EQ(store.object("playSounds"), QJsonValue(true));
    EXPECT_TRUE(QFileInfo(path).isSymLink());
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), QByteArray("{\"playSounds\": false}"));
}
