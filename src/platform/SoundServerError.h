#pragma once
// The sound server refused us, went away, did not answer in time, or has no
// input we can record from. The capture turns it into the user's audio error
// by its kind.
#include "core/EnumTable.h"
#include "core/error/AppError.h"

class SoundServerError : public AppError {
public:
    enum class Kind {
        // The server cannot be used at all.
        mainloop, // our side of the connection could not be made or started
        context,
        refused, // the server refused or dropped the connection
        timeout, // the server did not answer in time
        operation, // a request could not be sent
        stream, // a record stream could not be made or did not start
        // The server answers but has no input to record from.
        noSuchSource, // the selected input does not exist
        noSource, // there is no input at all
        badFormat, // the input reports no usable format
    };

    SoundServerError(Kind kind, QString description);

    static SoundServerError mainloop(QString description) { return {Kind::mainloop, std::move(description)}; }
    static SoundServerError context(QString description) { return {Kind::context, std::move(description)}; }
    static SoundServerError refused(QString description) { return {Kind::refused, std::move(description)}; }
    static SoundServerError timeout(QString description) { return {Kind::timeout, std::move(description)}; }
    static SoundServerError operation(QString description) { return {Kind::operation, std::move(description)}; }
    static SoundServerError stream(QString description) { return {Kind::stream, std::move(description)}; }
    static SoundServerError noSuchSource(QString description) { return {Kind::noSuchSource, std::move(description)}; }
    static SoundServerError noSource(QString description) { return {Kind::noSource, std::move(description)}; }
    static SoundServerError badFormat(QString description) { return {Kind::badFormat, std::move(description)}; }

    Kind kind() const { return m_kind; }
    // True for the kinds where the server answers but offers no input to
    // record from (as opposed to a server that cannot be used).
    bool isMissingInput() const;

private:
    Kind m_kind;
};

struct SoundServerErrorKindRow {
    SoundServerError::Kind value;
    QStringView raw; // the error's code
};

template <>
struct EnumTable<SoundServerError::Kind> {
    static constexpr std::array<SoundServerErrorKindRow, 9> rows{{
        {SoundServerError::Kind::mainloop, u"mainloop"},
        {SoundServerError::Kind::context, u"context"},
        {SoundServerError::Kind::refused, u"refused"},
        {SoundServerError::Kind::timeout, u"timeout"},
        {SoundServerError::Kind::operation, u"operation"},
        {SoundServerError::Kind::stream, u"stream"},
        {SoundServerError::Kind::noSuchSource, u"noSuchSource"},
        {SoundServerError::Kind::noSource, u"noSource"},
        {SoundServerError::Kind::badFormat, u"badFormat"},
    }};
};
static_assert(enumRowsInDeclarationOrder<SoundServerError::Kind>());
