#pragma once
// The few things the settings need from the product constants, the language
// lists, the key store and the build information, all reached through this
// one private header so the settings code reads the same names throughout.
#include <QJsonValue>
#include <QString>
#include <QStringList>
#include <optional>

#include "product/SharedProduct.h"

namespace SettingsNeighbours {

namespace Defaults = SharedProduct::Defaults;
namespace Copy = SharedProduct::Copy;

// The dictation languages: the codes of the built-in list, in list order.
QStringList dictationLanguageCodes();
// Known codes only, each once, first occurrence first; the system default
// list when nothing is left.
QStringList normalizedDictationLanguages(const QStringList& codes);
QStringList systemDefaultDictationLanguages();
// The English name of a listed dictation language; absent for other codes.
std::optional<QString> dictationLanguageEnglishName(const QString& code);

// The codes of the built-in translation targets, in list order.
QStringList translationTargetCodes();

// Whether the key store holds (or the environment supplies) an Anthropic key.
bool anthropicKeyAvailable();

// The folder a fixture run logs into; absent in an ordinary run.
std::optional<QString> fixtureLogDirectory();

// One key of the build information compiled into the executable
// (AppBundle::shared()).
std::optional<QJsonValue> buildInformation(const QString& key);

}
