#include "textrules/CandidateMatches.h"

#include <gtest/gtest.h>

namespace {
// The quick case-blind look must agree with Qt's own wherever case folding
// is unusual: characters that fold into ASCII letters (the Kelvin sign, the
// long s), ones that only look alike (dotted capital I, sharp s, full-width
// letters), surrogate pairs, and words at either end of the text.
TEST(CandidateMatches, ContainsIgnoringCaseAgreesWithQt)
{
    const QStringList texts{
        QString(),
        u"Make that SORRY"_qs,
        u"o\u212Aay, li\u212Ae it"_qs,
        u"\u017Forry, it was \u017Funday"_qs,
        u"\u0130t was TONIGHT"_qs,
        u"stra\u00DFe and \uFF53\uFF4F\uFF52\uFF52\uFF59"_qs,
        u"\U0001D400\U0001D401 cent"_qs,
        u"plut\u00D4t non"_qs,
        u"ma"_qs,
    };
    const QStringList words{u"make"_qs, u"sorry"_qs, u"okay"_qs, u"like"_qs, u"sunday"_qs, u"it"_qs,
                            u"tonight"_qs, u"strasse"_qs, u"cent"_qs, u"plutôt"_qs, u"ma"_qs, u"mak"_qs};
    for (const QString& text : texts) {
        for (const QString& word : words) {
            EXPECT_EQ(CandidateMatches::containsIgnoringCase(text, word), text.contains(word, Qt::CaseInsensitive))
                << text.toStdString() << " / " << word.toStdString();
            for (qsizetype from = 0; from <= text.size(); ++from) {
                EXPECT_EQ(CandidateMatches::indexOfIgnoringCase(text, word, from),
                          text.indexOf(word, from, Qt::CaseInsensitive))
                    << text.toStdString() << " / " << word.toStdString() << " from " << from;
            }
        }
    }
}
}
