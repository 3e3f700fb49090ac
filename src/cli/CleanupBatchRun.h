#pragma once
// Runs the items of a batch, at most `concurrency` at a time, and waits on
// the main thread until every item has finished or the deadline has passed.
// Each item's record is handed over on the main thread as soon as the item
// finishes, in completion order, so what finished is kept whatever happens
// to the items still running. Items still running at the deadline are
// cancelled through their token and waited for (boundedly), so nothing of
// theirs outlives the call; their records are dropped.
#include "core/async/CancellationToken.h"

#include <QCoro/QCoroTask>
#include <QJsonObject>
#include <chrono>
#include <functional>

namespace CleanupCLI {

using EvaluateItem = std::function<QCoro::Task<QJsonObject>(int index, CancellationToken token)>;
using ItemFinished = std::function<void(int index, const QJsonObject& record)>;

// True when every item finished before the deadline. Must be called on the
// main thread, which it keeps serving meanwhile.
bool runItems(int count, int concurrency, EvaluateItem evaluate, ItemFinished finished,
              std::chrono::milliseconds deadline);

}
