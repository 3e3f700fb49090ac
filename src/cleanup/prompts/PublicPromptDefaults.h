#pragma once
// The seven built-in prompt texts of cleanup, verification and repair,
// shipped as resource files (plain UTF-8, line feeds, no final line break).
// Six of them can be replaced for a whole process (PromptOverrides).
#include <QString>

namespace PublicPromptDefaults {
const QString& fullRewrite();
const QString& lightCleanup();
const QString& punctuation();
const QString& rewriteVerifier();
const QString& appStyles();
const QString& fullRewriteSystem();
const QString& rewriteRepair();
}
