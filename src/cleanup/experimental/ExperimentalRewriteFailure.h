#pragma once
// Why the anchored-edit rewrite contract refused a request, a reply or a
// patch. A refused patch never becomes text; the caller keeps what it had.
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
    static QString name(Kind kind);

private:
    Kind m_kind;
};

}
