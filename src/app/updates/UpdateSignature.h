#pragma once
// Ed25519 detached signatures (libsodium), the one check between anything
// downloaded and the disk where it could run.
#include <QByteArrayView>

namespace UpdateSignature {

inline constexpr int publicKeyBytes = 32;
inline constexpr int signatureBytes = 64;

// False for a key or signature of the wrong size, or when libsodium cannot start.
bool verify(QByteArrayView message, QByteArrayView signature, QByteArrayView publicKey);

}
