#include "history/History.h"

#include "product/Keychain.h"

namespace History {

QString directory()
{
    return Keychain::directory();
}

}
