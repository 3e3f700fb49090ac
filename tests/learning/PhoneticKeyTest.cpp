// Consonant keys and the sound-alike test.
#include "learning/eligibility/PhoneticKey.h"
#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

using namespace Qt::StringLiterals;

TEST(PhoneticKey, Keys)
{
    const std::pair<QString, QString> cases[] = {
        {u"Kubernetes"_s, u"KPRNTS"_s},
        {u"cuber netties"_s, u"KPRNTS"_s},
        {u"MySQL"_s, u"NSKL"_s},
        {u"my sequel"_s, u"NSKL"_s},
        {u"nginx"_s, u"NJNKS"_s},
        {u"engine x"_s, u"VNJNKS"_s},
        {u"kubectl"_s, u"KPKTL"_s},
        {u"cube cuddle"_s, u"KPKTL"_s},
        {u"Postgres"_s, u"PSTKRS"_s},
        {u"post gress"_s, u"PSTKRS"_s},
        {u"Anthropic"_s, u"VNTRPK"_s},
        {u"Antropic"_s, u"VNTRPK"_s},
        {u"Paris"_s, u"PRS"_s},
        {u"Monday"_s, u"NT"_s},
        {u"cat"_s, u"KT"_s},
        {u"car"_s, u"KR"_s},
        {u"phone"_s, u"FN"_s},
        {u"city"_s, u"ST"_s},
        {u"gym"_s, u"JN"_s},
        {u"box"_s, u"PKS"_s},
        {u"Éclair"_s, u"VKLR"_s},
        {u"123"_s, QString()},
    };
    for (const auto& [word, key] : cases)
        EXPECT_EQ(PhoneticKey::latin(word), key) << word.toStdString();
    EXPECT_EQ(PhoneticKey::folded(u"engine x"_s).join(QString()), u"enginex"_s);
}

TEST(PhoneticKey, Similarity)
{
    const std::pair<QString, QString> similar[] = {
        {u"Kubernetes"_s, u"cuber netties"_s},
        {u"kubectl"_s, u"cube cuddle"_s},
        {u"nginx"_s, u"engine x"_s},
        {u"Postgres"_s, u"post gress"_s},
        {u"how"_s, u"hoe"_s},
        {u"MySQL"_s, u"my sequel"_s},
    };
    for (const auto& [a, b] : similar)
        EXPECT_TRUE(PhoneticKey::similar(a, b)) << a.toStdString() << " / " << b.toStdString();
    const std::pair<QString, QString> different[] = {
        {u"cat"_s, u"car"_s},     {u"Paris"_s, u"patter"_s}, {u"how"_s, u"Hamburg"_s},
        {u"Lorvik"_s, u"1234"_s}, {u"Lorvik"_s, u"..."_s},
    };
    for (const auto& [a, b] : different)
        EXPECT_FALSE(PhoneticKey::similar(a, b)) << a.toStdString() << " / " << b.toStdString();
}
