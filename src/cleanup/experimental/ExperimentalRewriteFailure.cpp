#include "cleanup/experimental/ExperimentalRewriteFailure.h"

namespace ExperimentalRewriteContract {

Failure::Failure(Kind kind)
    : AppError(QStringLiteral("ExperimentalRewriteContract"), rawValue(kind),
               QStringLiteral("Experimental rewrite contract: ") + rawValue(kind))
    , m_kind(kind)
{
}

}
