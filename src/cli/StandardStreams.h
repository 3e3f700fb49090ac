#pragma once
// The process's standard output and error as the commands write them: UTF-8,
// flushed at once, so a line is out before whatever the command does next
// (a child's output, the log, an exit).
#include <QByteArray>
#include <QString>

namespace StandardStreams {
void writeOut(const QByteArray& bytes);
void writeErr(const QByteArray& bytes);
// The line and a line feed.
void out(const QString& line);
void err(const QString& line);
// Standard input to its end, or to one byte past `limit`, so a caller can
// refuse input over the limit without reading all of it.
QByteArray readInput(qsizetype limit);
}
