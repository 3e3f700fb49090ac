#include "core/io/JsonWriter.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

namespace {

QJsonObject sample()
{
    return QJsonObject{
        {QStringLiteral("zeta"), 1},
        {QStringLiteral("alpha"), QJsonArray{1.5, true, QJsonValue()}},
        {QStringLiteral("url"), QStringLiteral("https://a/b")},
        {QStringLiteral("empty"), QJsonObject{}},
    };
}

}

TEST(JsonWriter, CompactSortedWithEscapedSlashes)
{
    EXPECT_EQ(JsonWriter::write(sample()),
              QByteArray(R"({"alpha":[1.5,true,null],"empty":{},"url":"https:\/\/a\/b","zeta":1})"));
}

TEST(JsonWriter, PrettyUsesSpacedColonAndTwoSpaceIndent)
{
    JsonWriter::Options options;
    options.pretty = true;
    options.escapeSlashes = false;
    EXPECT_EQ(JsonWriter::write(sample(), options),
              QByteArray("{\n"
                         "  \"alpha\" : [\n"
                         "    1.5,\n"
                         "    true,\n"
                         "    null\n"
                         "  ],\n"
                         "  \"empty\" : {},\n"
                         "  \"url\" : \"https://a/b\",\n"
                         "  \"zeta\" : 1\n"
                         "}"));
}

TEST(JsonWriter, OrderedObjectKeepsInsertionOrder)
{
    const JsonWriter::OrderedObject object{{QStringLiteral("b"), 2}, {QStringLiteral("a"), 1}};
    EXPECT_EQ(JsonWriter::write(object), QByteArray(R"({"b":2,"a":1})"));
}

TEST(JsonWriter, EscapesControlCharactersAndKeepsUnicode)
{
    const QString text = QStringLiteral("q\"\\\n\t\x01 \u00e9\U0001F600");
    EXPECT_EQ(JsonWriter::write(QJsonValue(text)),
              QByteArray("\"q\\\"\\\\\\n\\t\\u0001 ") + QStringLiteral("\u00e9\U0001F600").toUtf8() + "\"");
}

// A lone surrogate has no UTF-8 form: it is written as its escape, so a
// stored text survives being written back.
TEST(JsonWriter, LoneSurrogatesAreWrittenAsTheirEscapes)
{
    const std::pair<QString, QByteArray> cases[] = {
        {QString(QChar(0xD800)), R"("\ud800")"},
        {u"a"_s + QChar(0xDC01) + u"b"_s, R"("a\udc01b")"},
        {QString(QChar(0xDBFF)) + QChar(0xD800) + u"\U0001F600"_s,
         "\"\\udbff\\ud800" + u"\U0001F600"_s.toUtf8() + "\""},
    };
    for (const auto& [text, written] : cases) {
        EXPECT_EQ(JsonWriter::write(QJsonValue(text)), written);
        EXPECT_EQ(QJsonDocument::fromJson("[" + written + "]").array().first().toString(), text);
    }
}

TEST(JsonWriter, NumbersRoundTripExactly)
{
    struct Case {
        double value;
        const char* text;
    };
    const Case cases[] = {{0, "0"},
                          {-3, "-3"},
                          {0.1, "0.1"},
                          {1e21, "1e+21"},
                          {4294967296.0, "4294967296"},
                          {1.0 / 3, "0.3333333333333333"}};
    for (const auto& c : cases)
        EXPECT_EQ(JsonWriter::write(QJsonValue(c.value)), QByteArray(c.text)) << c.text;
}
