#include "usage/UsageTallyFile.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>
#include <limits>

using namespace Qt::StringLiterals;

namespace {

UsageTallyFile sampleFile()
{
    UsageTallyFile file;
    file.coverage = {{u"2026-09-01"_s, u"2026-10-15"_s, UsageCoverage::Source::history},
                     {u"2026-10-15"_s, std::nullopt, UsageCoverage::Source::tally}};
    file.backfill
        = UsageBackfill{UsageBackfill::State::done, QDateTime(QDate(2026, 10, 15), QTime(3, 30), Qt::UTC), 42};
    file.days.insert(u"2026-10-15"_s, UsageDay{3, 30, 4.5, 1.25, 2, 20, 25});
    file.days.insert(u"2026-09-01"_s, UsageDay{1, 5, 0, 0, 0, 0, 0});
    return file;
}

}

TEST(UsageTallyFileTest, RoundTripAndWrittenForm)
{
    const UsageTallyFile empty;
    const QByteArray emptyBytes = empty.encode().value();
    const QJsonObject emptyJson = QJsonDocument::fromJson(emptyBytes).object();
    EXPECT_EQ(emptyJson.keys(), (QStringList{u"backfill"_s, u"coverage"_s, u"days"_s, u"schema"_s, u"version"_s}));
    EXPECT_TRUE(emptyJson[u"backfill"_s].isNull());
    EXPECT_TRUE(emptyBytes.contains("\"schema\" : \"talvenora-quive-usage-tally\""));
    EXPECT_EQ(UsageTallyFile::decode(emptyBytes), empty);

    const QByteArray bytes = sampleFile().encode().value();
    EXPECT_EQ(UsageTallyFile::decode(bytes), sampleFile());
    EXPECT_TRUE(bytes.contains("\"cutoff\" : \"2026-10-15T03:30:00Z\""));
    EXPECT_TRUE(bytes.contains("\"to\" : null"));
    // Only numbers, day keys and the fixed words are ever written.
    const QJsonObject json = QJsonDocument::fromJson(bytes).object();
    EXPECT_EQ(json[u"days"_s][u"2026-09-01"_s].toObject().size(), 7) << "zeros are written too";

    // The largest count the tally ever stores reads back as it was.
    UsageTallyFile full = sampleFile();
    const qint64 largest = qint64(1) << 53;
    full.days.insert(u"2026-10-16"_s, UsageDay{largest, largest, 1e9, 0.5, largest, largest, largest});
    EXPECT_EQ(UsageTallyFile::decode(full.encode().value()), full);
}

TEST(UsageTallyFileTest, DecodingNeedsTheDocumentsMembers)
{
    const QByteArray base = R"({"schema":"talvenora-quive-usage-tally","version":1,"coverage":[%1],"days":{%2}%3})";
    const auto document = [&](const char* coverage, const char* days, const char* rest) {
        return QString::fromLatin1(base)
            .arg(QLatin1String(coverage), QLatin1String(days), QLatin1String(rest))
            .toUtf8();
    };
    const char* day = R"("2026-10-15":{"dictations":1,"words":2,"recordingSeconds":1,"processingSeconds":0.5,)"
                      R"("timedDictations":1,"timedWords":2,"spokenWords":3})";
    struct Case {
        const char* name;
        QByteArray bytes;
        bool decodes;
    };
    const QList<Case> cases{
        {"no backfill member", document("", day, ""), true},
        {"an open span without \"to\"", document(R"({"from":"2026-10-15","source":"tally"})", "", ""), true},
        {"unknown members", document("", "", R"(,"extra":[1])"), true},
        {"no schema", R"({"version":1,"coverage":[],"days":{}})", false},
        {"a day without a member", document("", R"("2026-10-15":{"dictations":1})", ""), false},
        {"an unknown source", document(R"({"from":"2026-10-15","source":"guess"})", "", ""), false},
        {"an unknown backfill state",
         document("", "", R"(,"backfill":{"state":"later","cutoff":"2026-10-15T03:30:00Z","historyItems":0})"), false},
        {"a cutoff that is no date",
         document("", "", R"(,"backfill":{"state":"done","cutoff":"yesterday","historyItems":0})"), false},
        {"a fractional count",
         document("",
                  R"("2026-10-15":{"dictations":1.5,"words":2,"recordingSeconds":1,)"
                  R"("processingSeconds":0.5,"timedDictations":1,"timedWords":2,"spokenWords":3})",
                  ""),
         false},
        {"truncated", document("", day, "").chopped(3), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(UsageTallyFile::decode(c.bytes).has_value(), c.decodes) << c.name;
    const UsageTallyFile open
        = UsageTallyFile::decode(document(R"({"from":"2026-10-15","source":"tally"})", "", "")).value();
    EXPECT_EQ(open.coverage, (QList<UsageCoverage>{{u"2026-10-15"_s, std::nullopt, UsageCoverage::Source::tally}}));
}

TEST(UsageTallyFileTest, Validation)
{
    using Source = UsageCoverage::Source;
    const auto span = [](const char* from, const char* to) {
        return UsageCoverage{QString::fromLatin1(from), to ? std::optional(QString::fromLatin1(to)) : std::nullopt,
                             Source::tally};
    };
    struct Case {
        const char* name;
        std::function<void(UsageTallyFile&)> change;
        bool valid;
    };
    const double infinity = std::numeric_limits<double>::infinity();
    const QList<Case> cases{
        {"the sample", [](UsageTallyFile&) {}, true},
        {"an empty document", [](UsageTallyFile& f) { f = {}; }, true},
        {"spans sharing a boundary day",
         [&](UsageTallyFile& f) {
             f.coverage = {span("2026-01-01", "2026-01-05"), span("2026-01-05", nullptr)};
         },
         true},
        {"a day outside every span", [](UsageTallyFile& f) { f.days.insert(u"2020-01-01"_s, {}); }, true},
        {"another schema", [](UsageTallyFile& f) { f.schema = u"other"_s; }, false},
        {"version 2", [](UsageTallyFile& f) { f.version = 2; }, false},
        {"a bad day key", [](UsageTallyFile& f) { f.days.insert(u"2026-1-0"_s, {}); }, false},
        {"a negative count", [](UsageTallyFile& f) { f.days[u"2026-10-15"_s].words = -1; }, false},
        {"negative seconds", [](UsageTallyFile& f) { f.days[u"2026-10-15"_s].recordingSeconds = -1; }, false},
        {"infinite seconds", [&](UsageTallyFile& f) { f.days[u"2026-10-15"_s].processingSeconds = infinity; }, false},
        {"more timed dictations than dictations",
         [](UsageTallyFile& f) { f.days[u"2026-10-15"_s].timedDictations = 4; }, false},
        {"more timed words than words", [](UsageTallyFile& f) { f.days[u"2026-10-15"_s].timedWords = 31; }, false},
        {"a span ending before it starts", [&](UsageTallyFile& f) { f.coverage = {span("2026-01-05", "2026-01-01")}; },
         false},
        {"an open span followed by another",
         [&](UsageTallyFile& f) {
             f.coverage = {span("2026-01-01", nullptr), span("2026-01-05", "2026-01-06")};
         },
         false},
        {"two open spans",
         [&](UsageTallyFile& f) {
             f.coverage = {span("2026-01-01", nullptr), span("2026-01-05", nullptr)};
         },
         false},
        {"a span starting before the previous one ends",
         [&](UsageTallyFile& f) {
             f.coverage = {span("2026-01-01", "2026-01-05"), span("2026-01-04", nullptr)};
         },
         false},
        {"a negative backfill count", [](UsageTallyFile& f) { f.backfill->historyItems = -1; }, false},
    };
    for (const Case& c : cases) {
        UsageTallyFile file = sampleFile();
        c.change(file);
        EXPECT_EQ(file.isValid(), c.valid) << c.name;
    }
}
