#pragma once
// The four setup guides: which change in this desktop's settings makes
// dictation work (keeping the Fn key free, the microphone, accessibility,
// the keyboard listener), with each guide's texts, its three steps and the
// settings page it opens. English texts; the views look them up.
#include "platform/Permissions.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

enum class SetupGuideKind { fnKey, microphone, accessibility, inputMonitoring };

struct SetupGuideStep {
    QString title;
    QString detail;
};

namespace SetupGuideKinds {
const QList<SetupGuideKind>& all();
QString rawValue(SetupGuideKind kind);
// Exactly one of the raw values (case matters); anything else is none.
std::optional<SetupGuideKind> fromRaw(const QString& raw);

// The settings page the guide is about, as named on screen.
QString paneName(SetupGuideKind kind);
// The desktop settings page the open buttons ask for.
Permissions::Pane pane(SetupGuideKind kind);
QString cardTitle(SetupGuideKind kind);
// The icon before the card title (also the drawing's page icon).
QString symbol(SetupGuideKind kind);
QString closingNote(SetupGuideKind kind);
const QList<SetupGuideStep>& steps(SetupGuideKind kind);
// "Open <pane> Settings", looked up whole after the pane name.
QString openButtonTitle(SetupGuideKind kind);
// What assistive technologies read for one step (number from 1).
QString stepLabel(int number, const SetupGuideStep& step);
// The eight texts of a guide in the interface language: title, note, then
// each step's title and detail.
QStringList localizationFixtureCopy(SetupGuideKind kind);
}
