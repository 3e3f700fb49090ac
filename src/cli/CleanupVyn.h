#pragma once
// Which rewrite-check service a cleanup command uses: only the rewrite mode
// asks it; `--vyn` forces it on (a missing key is then an error), `--no-vyn`
// off, and without either the settings decide. Prints one line saying which.
#include "cli/CleanupCLI.h"
#include "llm/VynClient.h"
#include "product/DictationMode.h"

#include <functional>
#include <memory>
#include <optional>

namespace CleanupCLI {

struct VynChoice {
    std::shared_ptr<VynDeciding> decider;
    bool ok = true;
};

using VynKey = std::function<std::optional<VynClient::ResolvedKey>()>;

QString noVynKeyMessage();

VynChoice resolveVyn(DictationMode mode, const Options& options, const Settings& settings, const QString& label,
                     const VynKey& key, const std::function<void(const QString&)>& print);

}
