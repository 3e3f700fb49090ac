#pragma once
// One transcript of a batch cleanup file with what it brings of its own.
#include <QString>
#include <QStringList>
#include <optional>

namespace CleanupCLI {

struct Item {
    QString id;
    QString raw;
    std::optional<QString> app;
    std::optional<QStringList> languages;
    std::optional<QString> chineseVariant;
    std::optional<QStringList> profileTerms;
    bool continues = false;
    std::optional<QString> precedingText;
    std::optional<QString> customInstructions;
    // The saved Full style of this item; empty or blank hides the saved one.
    std::optional<QString> rewritePromptOverride;

    bool operator==(const Item&) const = default;
};

}
