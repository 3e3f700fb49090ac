#include "core/error/ErrorText.h"

#include "core/error/AppError.h"

namespace ErrorText {

QString userTextOf(const std::exception_ptr& error)
{
    try {
        if (error)
            std::rethrow_exception(error);
    } catch (const AppError& e) {
        return e.userText();
    } catch (const std::exception& e) {
        return QString::fromLocal8Bit(e.what());
    } catch (...) {
    }
    return QStringLiteral("Unknown error");
}

}
