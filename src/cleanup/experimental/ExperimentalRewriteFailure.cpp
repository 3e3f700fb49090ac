#include "cleanup/experimental/ExperimentalRewriteFailure.h"

namespace ExperimentalRewriteContract {

QString Failure::name(Kind kind)
{
    switch (kind) {
    case Kind::requestShape:
        return QStringLiteral("requestShape");
    case Kind::emptySource:
        return QStringLiteral("emptySource");
    case Kind::tooLarge:
        return QStringLiteral("tooLarge");
    case Kind::invalidJSON:
        return QStringLiteral("invalidJSON");
    case Kind::invalidSchema:
        return QStringLiteral("invalidSchema");
    case Kind::emptyAnchor:
        return QStringLiteral("emptyAnchor");
    case Kind::absentAnchor:
        return QStringLiteral("absentAnchor");
    case Kind::ambiguousAnchor:
        return QStringLiteral("ambiguousAnchor");
    case Kind::overlap:
        return QStringLiteral("overlap");
    case Kind::characterBoundary:
        return QStringLiteral("characterBoundary");
    case Kind::tooManyEdits:
        return QStringLiteral("tooManyEdits");
    case Kind::tooBroad:
        return QStringLiteral("tooBroad");
    case Kind::redundantEdit:
        return QStringLiteral("redundantEdit");
    case Kind::emptyOutput:
        return QStringLiteral("emptyOutput");
    }
    return QString();
}

Failure::Failure(Kind kind)
    : AppError(QStringLiteral("ExperimentalRewriteContract"), name(kind),
               QStringLiteral("Experimental rewrite contract: ") + name(kind))
    , m_kind(kind)
{
}

}
