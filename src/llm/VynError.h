#pragma once
// A failure of the rewrite-check path. userText() is the sentence shown to
// the user; tag() is the short form the log lines carry. The only kinds
// with free text (invalidRequest, badResponse) hold service-derived text, so
// they go through redacting() before they leave the client.
#include "core/EnumTable.h"
#include "core/error/AppError.h"

#include <optional>

class VynError : public AppError {
public:
    enum class Kind {
        unauthorized, // status()
        invalidRequest, // detail(): the field paths of a 422
        rateLimited, // retryAfter()
        http, // status()
        transport, // status(): the URL error code, -1 for a failure that is none
        badResponse, // detail(): the reason
        notConfigured,
        timedOut,
        tooLarge,
        unsupportedLanguage,
    };

    static VynError unauthorized(int status);
    static VynError invalidRequest(const QString& fieldPaths);
    static VynError rateLimited(std::optional<double> retryAfter);
    static VynError http(int status);
    static VynError transport(int urlCode);
    static VynError badResponse(const QString& reason);
    static VynError notConfigured();
    static VynError timedOut();
    static VynError tooLarge();
    static VynError unsupportedLanguage();

    Kind kind() const { return m_kind; }
    int status() const { return m_number; }
    const QString& detail() const { return m_detail; }
    std::optional<double> retryAfter() const { return m_retryAfter; }
    QString tag() const;

    // The same error with `secret` removed from its free text.
    VynError redacting(const QString& secret) const;

    bool operator==(const VynError& other) const
    {
        return m_kind == other.m_kind && m_number == other.m_number && m_detail == other.m_detail
            && m_retryAfter == other.m_retryAfter;
    }

private:
    VynError(Kind kind, int number, const QString& detail, std::optional<double> retryAfter);
    static VynError make(Kind kind, int number = 0, const QString& detail = {}, std::optional<double> retryAfter = {});

    Kind m_kind;
    int m_number = 0;
    QString m_detail;
    std::optional<double> m_retryAfter;
};

struct VynErrorKindRow {
    VynError::Kind value;
    QStringView raw;
};

template <>
struct EnumTable<VynError::Kind> {
    static constexpr std::array<VynErrorKindRow, 10> rows{{
        {VynError::Kind::unauthorized, u"unauthorized"},
        {VynError::Kind::invalidRequest, u"invalidRequest"},
        {VynError::Kind::rateLimited, u"rateLimited"},
        {VynError::Kind::http, u"http"},
        {VynError::Kind::transport, u"transport"},
        {VynError::Kind::badResponse, u"badResponse"},
        {VynError::Kind::notConfigured, u"notConfigured"},
        {VynError::Kind::timedOut, u"timedOut"},
        {VynError::Kind::tooLarge, u"tooLarge"},
        {VynError::Kind::unsupportedLanguage, u"unsupportedLanguage"},
    }};
};
static_assert(enumRowsInDeclarationOrder<VynError::Kind>());
