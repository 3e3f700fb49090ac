#pragma once
// One attention banner of the home page: what is wrong and the one button
// that fixes it. English texts, shown through L10n::show.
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
