#pragma once
// Removes a secret from text that came back from a service. Services
// sometimes echo the key they were given, whole or in part (its first
// characters as one word), inside an error message; such a message may be
// logged or shown only after this removal.
#include <QString>

namespace SecretRedaction {

// The whole secret, and every distinct word (a run of letters, digits, "_"
// and "-") longer than 7 characters that occurs inside the secret, become
// "[redacted]". An empty secret leaves the text unchanged.
QString redact(const QString& text, const QString& secret);

}
