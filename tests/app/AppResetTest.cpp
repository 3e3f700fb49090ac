// Erasing the application's data at a reset, on real folders.
#include "app/AppReset.h"
#include "core/error/AppError.h"
#include "core/error/FileError.h"
#include "core/store/InMemoryDefaults.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct DataFolders {
    QTemporaryDir root;
    QString support = root.filePath(u"support"_s);
    QString logs = root.filePath(u"logs"_s);
    QString cache = root.filePath(u"cache"_s);

    DataFolders()
    {
        for (const QString& folder : {support, logs, cache}) {
            QDir().mkpath(folder + u"/inner"_s);
            QFile file(folder + u"/inner/data.json"_s);
            EXPECT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("{}");
        }
    }
};

}

TEST(AppResetTest, EverythingIsErasedButTheLaunchAtLoginChoice)
{
    DataFolders folders;
    InMemoryDefaults defaults;
    defaults.set(u"saveHistory"_s, false);
    defaults.set(u"triggerKey"_s, u"rightOption"_s);
    defaults.set(AppReset::explicitChoiceKey, true);
    bool credentialsCleared = false;
    int synchronized = 0;
    AppReset::erase(
        defaults,
        [&] {
            ++synchronized;
            return true;
        },
        {folders.support, folders.logs + u"-never-made"_s, folders.logs, folders.cache},
        [&] { credentialsCleared = true; });

    EXPECT_TRUE(credentialsCleared);
    for (const QString& folder : {folders.support, folders.logs, folders.cache})
        EXPECT_FALSE(QFileInfo::exists(folder)) << folder.toStdString();
    EXPECT_EQ(defaults.dictionaryRepresentation(),
              (QJsonObject{{AppReset::explicitChoiceKey, true}, {AppReset::initialPolicyAppliedKey, true}}));
    EXPECT_EQ(synchronized, 1);
}

TEST(AppResetTest, AFailureStopsTheEraseWhereItHappened)
{
    // The credentials fail: nothing else is touched.
    {
        DataFolders folders;
        InMemoryDefaults defaults;
        defaults.set(u"saveHistory"_s, false);
        EXPECT_THROW(AppReset::erase(
                         defaults, [] { return true; }, {folders.support},
                         [] { throw AppError(u"Test"_s, u"denied"_s, u"The secret service refused."_s); }),
                     AppError);
        EXPECT_TRUE(QFileInfo::exists(folders.support));
        EXPECT_TRUE(defaults.contains(u"saveHistory"_s));
    }
    // A folder that cannot be deleted (its parent is a file): the folders
    // before it are gone, those after it and the settings stay.
    {
        DataFolders folders;
        InMemoryDefaults defaults;
        defaults.set(u"saveHistory"_s, false);
        const QString blocked = folders.support + u"/inner/data.json/below"_s;
        try {
            AppReset::erase(
                defaults, [] { return true; }, {folders.logs, blocked, folders.cache}, [] {});
            ADD_FAILURE() << "the erase went on";
        } catch (const FileError& error) {
            EXPECT_EQ(error.kind(), FileError::Kind::remove);
        }
        EXPECT_FALSE(QFileInfo::exists(folders.logs));
        EXPECT_TRUE(QFileInfo::exists(folders.cache));
        EXPECT_TRUE(defaults.contains(u"saveHistory"_s));
    }
    // The settings cannot be written out.
    {
        InMemoryDefaults defaults;
        EXPECT_THROW(AppReset::erase(
                         defaults, [] { return false; }, {}, [] {}),
                     FileError);
    }
}
