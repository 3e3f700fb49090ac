#include "controller/timing/FailureClass.h"

#include "insertion/InsertionError.h"
#include "net/NetworkError.h"
#include "product/LLMError.h"
#include "product/STTError.h"

FailureClass FailureClasses::classify(std::exception_ptr error)
{
    if (!error)
        return FailureClass::other;
    try {
        std::rethrow_exception(error);
    } catch (const STTError&) {
        return FailureClass::stt;
    } catch (const LLMError&) {
        return FailureClass::provider;
    } catch (const NetworkError&) {
        return FailureClass::provider;
    } catch (const InsertionError&) {
        return FailureClass::insertion;
    } catch (...) {
    }
    return FailureClass::other;
}
