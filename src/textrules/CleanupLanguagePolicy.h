#pragma once
// Whether local rules may remove words at all: only trusted for English and
// Chinese dictation, and only for text that is in fact English or Chinese.
#include <QString>
#include <QStringList>
#include <optional>

namespace CleanupLanguagePolicy {
// `languages` absent: no restriction. An empty list permits nothing.
bool permitsWordRemoval(const QString& text, const std::optional<QStringList>& languages);
}
