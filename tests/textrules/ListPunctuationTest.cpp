#include "textrules/ListPunctuation.h"

#include "support/TextTestPrinters.h"

#include <gtest/gtest.h>

namespace {
struct Pair {
    const char16_t* input;
    const char16_t* expected;
};

class ListPunctuationTable : public ::testing::TestWithParam<Pair> { };

TEST_P(ListPunctuationTable, RemovesOnlyALoneFinalPeriod)
{
    EXPECT_EQ(ListPunctuation::apply(QString::fromUtf16(GetParam().input)), QString::fromUtf16(GetParam().expected));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ListPunctuationTable,
    ::testing::Values(Pair{u"Please check these:\n- The docs\n- The config.",
                           u"Please check these:\n- The docs\n- The config"},
                      Pair{u"To do:\n1. Fix the build\n2. Update the docs\n3. Ship it.",
                           u"To do:\n1. Fix the build\n2. Update the docs\n3. Ship it"},
                      Pair{u"Liste :\na) la doc\nb) la config.", u"Liste :\na) la doc\nb) la config"},
                      Pair{u"- One.\n- Two.", u"- One.\n- Two."}, Pair{u"- One:\n- Two.", u"- One:\n- Two."},
                      Pair{u"- One (a)\n- Two.", u"- One (a)\n- Two."},
                      Pair{u"- Pens\n- Paper etc.", u"- Pens\n- Paper etc."},
                      Pair{u"- Morning\n- At 4 p.m.", u"- Morning\n- At 4 p.m."},
                      Pair{u"- Plan A\n- Plan B.", u"- Plan A\n- Plan B."},
                      Pair{u"- First\n- Call him. Then leave.", u"- First\n- Call him. Then leave."},
                      Pair{u"- Release\n- Version 2.", u"- Release\n- Version 2"},
                      Pair{u"- 修复构建\n- 更新文档。", u"- 修复构建\n- 更新文档"},
                      Pair{u"- The docs.", u"- The docs."}, Pair{u"Just one line.", u"Just one line."},
                      Pair{u"- A thing\n\n- Other thing.", u"- A thing\n\n- Other thing."},
                      Pair{u"- The docs\n- The config.  ", u"- The docs\n- The config  "}));
}
