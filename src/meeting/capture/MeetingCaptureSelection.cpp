#include "meeting/capture/MeetingCaptureSelection.h"

#include <QFileInfo>

MeetingCaptureSelection MeetingCaptureSelection::make(const std::optional<RunningApplication>& application,
                                                      qint32 ownProcess)
{
    if (!application || application->processIdentifier <= 0 || application->processIdentifier == ownProcess
        || !application->bundleIdentifier || application->bundleIdentifier->isEmpty() || !application->launchDate
        || !application->launchDate->isValid())
        throw MeetingCaptureError(MeetingCaptureError::Kind::sourceUnavailable);
    MeetingCaptureSelection selection;
    selection.processIdentifier = application->processIdentifier;
    selection.bundleIdentifier = *application->bundleIdentifier;
    selection.launchDate = *application->launchDate;
    if (selection.bundleIdentifier == chromeIdentifier && application->bundlePath) {
        const QString resolved = QFileInfo(*application->bundlePath).canonicalFilePath();
        selection.chromeBundlePath = resolved.isEmpty() ? *application->bundlePath : resolved;
    }
    return selection;
}

bool MeetingCaptureSelection::matches(const std::optional<RunningApplication>& application) const
{
    return application && application->processIdentifier == processIdentifier && application->bundleIdentifier
        && *application->bundleIdentifier == bundleIdentifier && application->launchDate
        && *application->launchDate == launchDate;
}
