#include "product/RecordingLimit.h"

#include "core/store/InMemoryDefaults.h"
#include "product/Settings.h"

#include <cmath>
#include <gtest/gtest.h>
#include <limits>

using namespace std::chrono_literals;

namespace {

TEST(RecordingLimitTest, TheStoredSecondsAreCheckedWhereTheyAreRead)
{
    const struct {
        double stored;
        Clock::Duration limit;
    } cases[] = {
        {7200, 7200s},  {90.5, 90500ms},       {0, 0s},
        {-1, 7200s},    {std::nan(""), 7200s}, {std::numeric_limits<double>::infinity(), 7200s},
        {1e300, 7200s},
    };
    for (const auto& c : cases) {
        Settings settings(std::make_shared<InMemoryDefaults>());
        settings.setMaxDurationSeconds(c.stored);
        EXPECT_EQ(RecordingLimit::of(settings), c.limit) << c.stored;
    }
}

TEST(RecordingLimitTest, TheWarningStartsExactlyAMinuteBeforeTheLimit)
{
    const struct {
        Clock::Duration recorded;
        std::optional<int> seconds;
    } cases[] = {
        {7139s, std::nullopt},
        {7140s - 1ns, std::nullopt},
        {7140s, 60},
        {7140s + 1ns, 59},
        {7199500ms, 0},
        {7200s, 0},
        {7300s, 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RecordingLimit::warningSeconds(7200s, c.recorded), c.seconds) << c.recorded.count();
}

}
