#include "product/LogPlacement.h"

#include "core/error/FileError.h"
#include "core/io/OsPlaces.h"
#include "core/io/ProcessContext.h"
#include "product/TestAudioHook.h"
#include "product/UITestEnvironment.h"

namespace LogPlacement {

LogPlace resolve()
{
    try {
        if (const auto root = UITestEnvironment::storageRoot())
            return {*root + QStringLiteral("/Logs"), *root, true};
        if (const auto fixture = UITestEnvironment::fixtureLogDirectory()) {
            const bool chosenByVariable = TestAudioHook::logDirectory(ProcessContext::environment()) == fixture;
            return {*fixture, chosenByVariable ? QString() : *fixture, true};
        }
    } catch (const FileError&) {
        // A test run without a private temporary folder must not fall back to
        // the user's real log: it logs to the system log only.
        return {OsPlaces::logDirectory(), {}, false};
    }
    if (const auto chosen = TestAudioHook::logDirectory(ProcessContext::environment()))
        return {*chosen, {}, true};
    return {OsPlaces::logDirectory(), {}, true};
}

}
