#include "cli/CLI.h"

#include "cli/CommandDispatcher.h"

#include <cstdio>
#include <cstdlib>

namespace CLI {

bool run(const QStringList& arguments)
{
    const DispatchOutcome outcome = CommandDispatcher::shared().dispatch(arguments);
    switch (outcome.kind) {
    case DispatchOutcome::Kind::notHandled:
        return false;
    case DispatchOutcome::Kind::handled:
        return true;
    case DispatchOutcome::Kind::exit:
        break;
    }
    std::fflush(stdout);
    std::exit(outcome.status);
}

}
