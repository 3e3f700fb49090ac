#include "core/text/StrictJson.h"

#include <QJsonArray>
#include <QJsonObject>
#include <gtest/gtest.h>

namespace {

struct Case {
    const char* name;
    QByteArray bytes;
    bool valid;
};

class StrictJsonTest : public testing::TestWithParam<Case> { };

TEST_P(StrictJsonTest, AcceptsExactlyWhatJsonAllows)
{
    const QByteArray& bytes = GetParam().bytes;
    EXPECT_EQ(StrictJson::isValid(bytes), GetParam().valid) << bytes.toStdString();
    // Whatever the check takes with a container on top, the reader gives.
    if (bytes.trimmed().startsWith('[') || bytes.trimmed().startsWith('{')) {
        EXPECT_EQ(StrictJson::parse(bytes).has_value(), GetParam().valid) << bytes.toStdString();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, StrictJsonTest,
    testing::Values(
        Case{"object", R"( {"a": [1, -0.5e+3, true, false, null, "x\"\\\/\b\f\n\r\t\u00e9"]} )", true},
        Case{"pairedSurrogates", R"(["\ud83d\ude00"])", true}, Case{"utf8", "[\"\xc3\xa9\xf0\x9f\x98\x80\"]", true},
        Case{"scalar", "42", true}, Case{"emptyContainers", "[{}, []]", true}, Case{"rawLineFeed", "[\"a\nb\"]", false},
        Case{"rawTab", "[\"a\tb\"]", false}, Case{"unknownEscape", R"(["\q"])", false},
        Case{"shortUnicodeEscape", R"(["\u12"])", false}, Case{"loneHighSurrogate", R"(["\ud800"])", false},
        Case{"loneLowSurrogate", R"(["\udc00x"])", false}, Case{"highThenPlain", R"(["\ud800\u0041"])", false},
        Case{"badUtf8", "[\"\xc3\x28\"]", false}, Case{"overlongUtf8", "[\"\xc0\xaf\"]", false},
        Case{"encodedSurrogate", "[\"\xed\xa0\x80\"]", false}, Case{"trailingComma", "[1,]", false},
        Case{"trailingGarbage", "{} x", false}, Case{"leadingZero", "[01]", false}, Case{"bareDot", "[1.]", false},
        Case{"singleQuotes", "['a']", false}, Case{"unterminated", R"({"a": "b)", false}, Case{"empty", "", false},
        Case{"nan", "[NaN]", false}, Case{"numberPastDouble", R"({"a": 222e32222})", false},
        Case{"numberBelowDouble", "[1e-400]", false}, Case{"smallestDouble", "[2.5e-324]", true},
        Case{"zeroWithHugeExponent", "[0e99999]", true},
        Case{"tooDeep", QByteArray(StrictJson::maxDepth + 1, '[') + QByteArray(StrictJson::maxDepth + 1, ']'), false}),
    [](const testing::TestParamInfo<Case>& info) { return std::string(info.param.name); });

TEST(StrictJson, ParsesTheSameDocumentQtWould)
{
    const auto object = StrictJson::parseObject(R"({"text": "caf\u00e9", "n": [1, 2]})");
    ASSERT_TRUE(object);
    EXPECT_EQ(object->value(u"text").toString(), QStringLiteral("café"));
    EXPECT_EQ(object->value(u"n").toArray().size(), 2);
    EXPECT_FALSE(StrictJson::parseObject("[1]"));
    EXPECT_FALSE(StrictJson::parseObject("{\"a\": \"\n\"}"));
}

}
