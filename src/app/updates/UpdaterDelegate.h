#pragma once
// What the signed-update backend reports to its driver, in the order a cycle
// runs: found, will download, downloaded, staged (with a handler that installs
// at once), will install, may relaunch (with a continuation that relaunches),
// and the end of the cycle. All on the main thread.
#include <QString>
#include <functional>
#include <optional>

class UpdateError;

class UpdaterDelegate {
public:
    virtual ~UpdaterDelegate() = default;

    virtual void didFindValidUpdate(const QString& version) = 0;
    virtual void willDownloadUpdate(const QString& version) = 0;
    virtual void didDownloadUpdate(const QString& version) = 0;
    // True: the driver takes charge of running `installNow`.
    virtual bool willInstallUpdateOnQuit(const QString& version, std::function<void()> installNow) = 0;
    virtual void willInstallUpdate(const QString& version) = 0;
    // True: the relaunch is held; the driver runs `relaunch` later.
    virtual bool shouldPostponeRelaunch(const QString& version, std::function<void()> relaunch) = 0;
    virtual void didAbortWithError(const UpdateError& error) = 0;
    virtual void userDidCancelDownload() = 0;
    virtual void didFinishUpdateCycle(const std::optional<UpdateError>& error) = 0;
};
