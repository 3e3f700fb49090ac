#include "insertion/InsertionPlatform.h"

#include "core/time/LiveClock.h"
#include "platform/Accessibility.h"
#include "platform/InputActivity.h"
#include "platform/Pasteboard.h"
#include "platform/SyntheticKeyboard.h"
#include "platform/Workspace.h"

#include <QThread>

InsertionPlatform InsertionPlatform::live()
{
    return {&Accessibility::shared(),
            &Workspace::shared(),
            &Pasteboard::general(),
            &SyntheticKeyboard::shared(),
            &InputActivity::shared(),
            &LiveClock::shared(),
            [](std::chrono::nanoseconds span) {
                QThread::usleep(std::chrono::duration_cast<std::chrono::microseconds>(span).count());
            }};
}
