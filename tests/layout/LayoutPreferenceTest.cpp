#include "layout/LayoutPreference.h"

#include <gtest/gtest.h>

using namespace Qt::Literals::StringLiterals;

TEST(LayoutPreferenceTest, TheUsersOwnInstructionsTakeLayoutOver)
{
    using R = LayoutPreference::Request;
    const std::vector<std::pair<R, bool>> cases{
        {R{}, false},
        {R{u"Keep one paragraph. Do not use lists."_s, {}, {}}, true},
        {R{u" \t\n "_s, {}, {}}, false},
        {R{{}, u"No markdown."_s, {}}, true},
        {R{{}, u" \n\t"_s, {}}, false},
        {R{{}, {}, QString()}, true},
        {R{u"Style"_s, u"Rules"_s, {}}, true},
    };
    for (const auto& [request, controls] : cases)
        EXPECT_EQ(LayoutPreference::userControlsLayout(request), controls);
}
