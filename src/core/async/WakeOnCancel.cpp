#include "core/async/WakeOnCancel.h"

#include "core/async/ThreadHop.h"
#include "core/error/CancellationError.h"

#include <QThread>

namespace Async {

CancellationRegistration wakeOnCancel(const CancellationToken& token, Continuation<void>::Resumer waiter)
{
    return token.onCancel([waiter, thread = QThread::currentThread()] {
        ThreadHop::post(thread, [waiter] { waiter.fail(std::make_exception_ptr(CancellationError())); });
    });
}

}
