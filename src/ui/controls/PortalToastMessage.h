#pragma once
// A short notice floating over the main window ("Copied", "Deleted from
// history" with "Undo"). Any page builds one and hands it to the toast sink of
// its environment; whoever shows it takes it away after `duration`. Texts are
// English source texts, shown in the interface language. Every message is a
// new one: copies share its id, and only the id makes two messages equal.
#include <QStringList>
#include <QUuid>

#include <chrono>
#include <functional>
#include <optional>

struct PortalToastMessage {
    PortalToastMessage(const QString& text, const QStringList& details, const std::optional<QString>& actionTitle,
                       bool sticky, std::function<void()> action);

    QUuid id;
    QString text;
    QStringList details;
    std::optional<QString> actionTitle;
    std::function<void()> action;
    // Stays until the user dismisses it.
    bool sticky = false;

    // How long the message stays by itself: never when sticky, longer when it
    // has an action to give the user time to reach it.
    std::optional<std::chrono::milliseconds> duration() const;
    // The text and the details in the interface language, one space apart.
    QString shownText() const;

    bool operator==(const PortalToastMessage& other) const { return id == other.id; }
};
