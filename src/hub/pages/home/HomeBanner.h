#pragma once
// One attention banner of the home page: what is wrong and the one button
// that fixes it. English texts, shown through L10n::show.
#include "core/EnumTable.h"

#include <QString>
#include <QStringList>

struct HomeBanner {
    enum class Kind { setup, hosted, connection, provider, recordings, installedCopies };
    enum class Action { onboarding, retryHosted, openConnection, retryProviders, viewHistory, aboutAndHelp };

    Kind kind = Kind::setup;
    QString title;
    QStringList lines;
    bool selectable = false;
    QString actionTitle;
    Action action = Action::onboarding;
    bool primary = false;
    bool actionDisabled = false;

    bool operator==(const HomeBanner&) const = default;
    // "setup", "hosted", …: the banner's identity and identifier tail.
    QString id() const;
    QString glyph() const;
};

struct HomeBannerKindRow {
    HomeBanner::Kind value;
    QStringView raw;
};

template <>
struct EnumTable<HomeBanner::Kind> {
    using Kind = HomeBanner::Kind;
    static constexpr std::array<HomeBannerKindRow, 6> rows{{
        {Kind::setup, u"setup"},
        {Kind::hosted, u"hosted"},
        {Kind::connection, u"connection"},
        {Kind::provider, u"provider"},
        {Kind::recordings, u"recordings"},
        {Kind::installedCopies, u"installedCopies"},
    }};
};
static_assert(enumRowsInDeclarationOrder<HomeBanner::Kind>());
