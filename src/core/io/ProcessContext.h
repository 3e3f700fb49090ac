#pragma once
// The process's command line and environment as they were at start, saved
// once by main() before Qt can change them, so process-wide values computed
// later read the same thing tests can pass explicitly.
#include <QHash>
#include <QString>
#include <QStringList>

namespace ProcessContext {
void save(int argc, char** argv);
// The saved arguments (the executable's path first); falls back to
// QCoreApplication::arguments() when save() was never called.
QStringList arguments();
QHash<QString, QString> environment();
// Tests replace the saved values.
void setForTests(const QStringList& arguments, const QHash<QString, QString>& environment);
}
