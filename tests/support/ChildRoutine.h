#pragma once
// A test that must watch a whole process (its exit, what it leaves on disk)
// re-runs its own test executable as the child: the child's main() sees
// `--child-routine NAME`, runs the routine registered under NAME inside a
// QCoreApplication instead of the tests, and returns its result from main(),
// the way a command-line tool ends.
#include <QString>
#include <functional>

namespace ChildRoutine {

using Routine = std::function<int()>;

// Registers a routine; use it from a static initialiser in the test file.
bool add(const QString& name, Routine routine);
// The routine named by `--child-routine NAME` in the arguments, if any.
const Routine* find(int argc, char** argv);

// The arguments that make this executable run `name` as a child.
QStringList arguments(const QString& name);

}
