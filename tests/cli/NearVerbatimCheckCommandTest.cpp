// `--near-verbatim-check` through the built executable.
#include "support/ChildEnvironment.h"
#include "support/TestFiles.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

struct ProcessRun {
    int status = -1;
    QString out;
    QString err;
};

ProcessRun runCheck(const QStringList& words, const QTemporaryDir& home)
{
    QProcessEnvironment environment = childEnvironment();
    for (const char* variable : {"XDG_DATA_HOME", "XDG_STATE_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
        environment.insert(QString::fromLatin1(variable), home.filePath(QString::fromLatin1(variable)));
    QProcess process;
    process.setProcessEnvironment(environment);
    process.start(QStringLiteral(VORLENTIC_EXECUTABLE), QStringList{u"--near-verbatim-check"_s} + words);
    if (!process.waitForFinished(30000)) {
        process.kill();
        process.waitForFinished();
    }
    return {process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1,
            QString::fromUtf8(process.readAllStandardOutput()), QString::fromUtf8(process.readAllStandardError())};
}

TEST(NearVerbatimCheckCommand, PrintsOneSortedRowPerPairAndASummary)
{
    QTemporaryDir dir;
    const QString pairs = writeTestFile(dir, u"pairs.json"_s, R"([
        {"id": "a", "raw": "um we ship the build today", "rewrite": "We ship the build today.",
         "proposed": "ignored"},
        {"raw": "we need 12 chairs", "proposed": "We need 15 chairs.", "id": 7,
         "verifierReply": "FAIL: number: \"12\" changed", "light": "We need 12 chairs."},
        {"raw": "I don't want the blue one", "rewrite": "I want the blue one."},
        {"rewrite": "no transcript"},
        {"raw": "", "rewrite": ""}
    ])");
    const ProcessRun run = runCheck({pairs, u"ignored"_s}, dir);
    EXPECT_EQ(run.status, 0) << run.err.toStdString();
    EXPECT_TRUE(run.err.isEmpty());
    const QStringList lines = run.out.split(u'\n', Qt::SkipEmptyParts);
    ASSERT_EQ(lines.size(), 5) << run.out.toStdString();

    EXPECT_TRUE(lines[0].startsWith(u"{\"basic\":\"ok\",\"id\":\"a\",\"index\":0,\"layout\":false,"_s))
        << lines[0].toStdString();
    const QJsonObject first = QJsonDocument::fromJson(lines[0].toUtf8()).object();
    EXPECT_TRUE(first.value(u"nearVerbatim"_s).toBool());
    EXPECT_FALSE(first.contains(u"repairProblems"_s));
    EXPECT_FALSE(first.contains(u"verifierProblem"_s));
    EXPECT_EQ(first.value(u"localFallback"_s).toString(), u"We ship the build today"_s);

    const QJsonObject second = QJsonDocument::fromJson(lines[1].toUtf8()).object();
    EXPECT_EQ(second.value(u"index"_s).toInt(), 1);
    EXPECT_EQ(second.value(u"id"_s).toString(), QString());
    EXPECT_EQ(second.value(u"basic"_s).toString(), u"numbers"_s);
    EXPECT_FALSE(second.value(u"nearVerbatim"_s).toBool());
    EXPECT_EQ(second.value(u"repairProblems"_s).toArray().size(), 2);
    EXPECT_EQ(second.value(u"verifierProblem"_s).toString(), u"number: \"12\" changed"_s);
    EXPECT_EQ(second.value(u"lightGuard"_s).toString(), u"ok"_s);

    const QJsonObject third = QJsonDocument::fromJson(lines[2].toUtf8()).object();
    EXPECT_EQ(third.value(u"sticky"_s).toArray().first().toString(), u"negation"_s);
    EXPECT_TRUE(third.value(u"repairProblems"_s).toArray().first().toString().startsWith(u"missing word: \"don't\""_s));

    const QJsonObject empty = QJsonDocument::fromJson(lines[3].toUtf8()).object();
    EXPECT_EQ(empty.value(u"index"_s).toInt(), 4);
    EXPECT_FALSE(empty.contains(u"localFallback"_s));

    EXPECT_EQ(lines[4], u"near-verbatim: 2 of 5; basic-check failures: 1; sticky-word misses: 1"_s);
}

TEST(NearVerbatimCheckCommand, UsageAndBadFiles)
{
    QTemporaryDir dir;
    const ProcessRun usage = runCheck({}, dir);
    EXPECT_EQ(usage.status, 64);
    EXPECT_TRUE((usage.out + usage.err)
                    .contains(u"usage: --near-verbatim-check PAIRS.json  (list of {raw, rewrite|proposed})"_s));

    const QString missing = dir.filePath(u"absent.json"_s);
    const QString notJson = writeTestFile(dir, u"bad.json"_s, "[{\"raw\": ");
    const QString notList = writeTestFile(dir, u"object.json"_s, "{\"raw\": \"a\", \"rewrite\": \"b\"}");
    const QString notObjects = writeTestFile(dir, u"strings.json"_s, "[\"a\", \"b\"]");
    for (const QString& path : {notJson, notList, notObjects}) {
        const ProcessRun run = runCheck({path}, dir);
        EXPECT_EQ(run.status, 1) << path.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(run.err, path + u" must be a JSON list of {raw, rewrite}\n"_s);
    }
    // A file that cannot be read says why.
    const std::pair<QString, QString> unreadable[]
        = {{missing, u"No such file or directory"_s}, {dir.path(), u"Is a directory"_s}};
    for (const auto& [path, why] : unreadable) {
        const ProcessRun run = runCheck({path}, dir);
        EXPECT_EQ(run.status, 1) << path.toStdString();
        EXPECT_TRUE(run.out.isEmpty());
        EXPECT_EQ(run.err, u"Could not read "_s + path + u": "_s + why + u"\n"_s);
    }
}

}
