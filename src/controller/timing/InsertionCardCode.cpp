#include "controller/timing/InsertionCardCode.h"

#include "insertion/InsertionError.h"

InsertionCardCode InsertionCardCodes::fromLogCode(const std::optional<QString>& logCode)
{
    if (!logCode)
        return InsertionCardCode::other;
    return fromRaw<InsertionCardCode>(*logCode).value_or(InsertionCardCode::other);
}

InsertionCardCode InsertionCardCodes::fromError(std::exception_ptr error)
{
    if (!error)
        return InsertionCardCode::other;
    try {
        std::rethrow_exception(error);
    } catch (const InsertionError& insertion) {
        return fromLogCode(insertion.logCode());
    } catch (...) {
    }
    return InsertionCardCode::other;
}
