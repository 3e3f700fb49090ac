#pragma once
// A workspace over /proc alone, for the live capture test: the processes it
// is asked about have no windows, so it answers from the process table as
// the desktop's workspace does for a windowless process, and watches a
// process's end through the real exit watch.
#include "platform/ApplicationIdentity.h"
#include "platform/Workspace.h"
#include "platform/linux/ProcProcessInfo.h"
#include "platform/linux/ProcessExitWatch.h"

#include <QFileInfo>

class ProcWorkspace final : public Workspace {
public:
    std::optional<RunningApplication> frontmostApplication() override { return std::nullopt; }
    std::optional<QString> frontmostWindowTitle() override { return std::nullopt; }
    std::vector<RunningApplication> runningApplications() override { return {}; }
    std::optional<RunningApplication> runningApplication(qint32 processIdentifier) override
    {
        const auto process = ProcProcessInfo::read(processIdentifier);
        if (!process || process->ended)
            return std::nullopt;
        return RunningApplication{.processIdentifier = processIdentifier,
                                  .bundleIdentifier
                                  = ApplicationIdentity::identify(QString(), QFileInfo(process->executable).fileName()),
                                  .localizedName = process->command,
                                  .bundlePath = QFileInfo(process->executable).absolutePath(),
                                  .launchDate = process->launchDate};
    }
    std::unique_ptr<QObject> watchTermination(qint32 processIdentifier, std::function<void()> onTerminated) override
    {
        return std::make_unique<ProcessExitWatch>(processIdentifier, std::move(onTerminated));
    }
};
