#pragma once
// Which file a store may open. Stores made by tests and tools must never
// reach the user's real data folder (through "..", a link or a sibling
// file); the application's own store may open only its production file.
// Every store kept beside the history (learned terms, the usage tally)
// approves its path here.
#include <QString>
#include <optional>

namespace StorePaths {

// Symbolic links followed at most while resolving one path.
inline constexpr int linkLimit = 40;

// The absolute path with ".", ".." and symbolic links resolved component by
// component (components that do not exist are kept as written); nothing for
// a relative path, a component that cannot be examined, or too many links.
// Touches nothing on disk.
std::optional<QString> resolved(const QString& path);

// The application's support folder in the user's real data folder, also
// while storage is redirected for UI tests.
QString realSupportFolder();

// The resolved path when a store may open it: without permission for the
// production path, anything outside the real support folder; with it, only
// `productionPath` itself. Nothing when refused.
std::optional<QString> approvedPath(const QString& path, const QString& productionPath, bool allowProductionPath);

}
