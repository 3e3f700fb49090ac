#pragma once
// Why the anchored-edit rewrite contract refused a request, a reply or a
// patch. A refused patch never becomes text; the caller keeps what it had.
#include "core/EnumTable.h"
#include "core/error/AppError.h"

namespace ExperimentalRewriteContract {

class Failure : public AppError {
public:
    enum class Kind {
        requestShape,
        emptySource,
        tooLarge,
        invalidJSON,
        invalidSchema,
        emptyAnchor,
        absentAnchor,
        ambiguousAnchor,
        overlap,
        characterBoundary,
        tooManyEdits,
        tooBroad,
        redundantEdit,
        emptyOutput,
    };

    explicit Failure(Kind kind);

    Kind kind() const { return m_kind; }

private:
    Kind m_kind;
};

struct FailureKindRow {
    Failure::Kind value;
    QStringView raw;
};

}

template <>
struct EnumTable<ExperimentalRewriteContract::Failure::Kind> {
    using Kind = ExperimentalRewriteContract::Failure::Kind;
    static constexpr std::array<ExperimentalRewriteContract::FailureKindRow, 14> rows{{
        {Kind::requestShape, u"requestShape"},
        {Kind::emptySource, u"emptySource"},
        {Kind::tooLarge, u"tooLarge"},
        {Kind::invalidJSON, u"invalidJSON"},
        {Kind::invalidSchema, u"invalidSchema"},
        {Kind::emptyAnchor, u"emptyAnchor"},
        {Kind::absentAnchor, u"absentAnchor"},
        {Kind::ambiguousAnchor, u"ambiguousAnchor"},
        {Kind::overlap, u"overlap"},
        {Kind::characterBoundary, u"characterBoundary"},
        {Kind::tooManyEdits, u"tooManyEdits"},
        {Kind::tooBroad, u"tooBroad"},
        {Kind::redundantEdit, u"redundantEdit"},
        {Kind::emptyOutput, u"emptyOutput"},
    }};
};
static_assert(enumRowsInDeclarationOrder<ExperimentalRewriteContract::Failure::Kind>());
