#pragma once
// Conversions between QString and ICU's UnicodeString. Both are UTF-16, so
// no code unit changes and every index stays valid across the conversion.
// Only included by .cpp files that already work with ICU.
#include <QString>
#include <unicode/unistr.h>

namespace IcuText {
// A read-only alias of the QString's buffer: no copy. The QString must
// outlive the returned value and stay unchanged while it is in use.
inline icu::UnicodeString alias(const QString& text)
{
    return icu::UnicodeString(false, reinterpret_cast<const char16_t*>(text.constData()),
                              static_cast<int32_t>(text.size()));
}

inline icu::UnicodeString copy(const QString& text)
{
    return icu::UnicodeString(reinterpret_cast<const char16_t*>(text.constData()), static_cast<int32_t>(text.size()));
}

inline QString toQString(const icu::UnicodeString& text)
{
    return QString(reinterpret_cast<const QChar*>(text.getBuffer()), text.length());
}
}
