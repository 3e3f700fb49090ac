#include "app/updates/UpdateSignature.h"

#include <sodium.h>

namespace UpdateSignature {

bool verify(QByteArrayView message, QByteArrayView signature, QByteArrayView publicKey)
{
    static const bool ready = sodium_init() >= 0;
    static_assert(crypto_sign_PUBLICKEYBYTES == publicKeyBytes && crypto_sign_BYTES == signatureBytes);
    if (!ready || signature.size() != signatureBytes || publicKey.size() != publicKeyBytes)
        return false;
    return crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(signature.data()),
                                       reinterpret_cast<const unsigned char*>(message.data()),
                                       static_cast<unsigned long long>(message.size()),
                                       reinterpret_cast<const unsigned char*>(publicKey.data()))
        == 0;
}

}
