#include "app/updates/UpdateError.h"

UpdateError::UpdateError(Code code, QString description, QString userText)
    : AppError(domain, QString::number(static_cast<int>(code)), std::move(description), std::move(userText))
    , m_code(code)
{
}
