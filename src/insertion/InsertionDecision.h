#pragma once
// What to do with a finished text, decided when it is delivered.
#include "insertion/TargetMismatch.h"

namespace TextInserter {
struct InsertionDecision {
    enum class Kind { withhold, insert, insertRecreatedField, waitForOriginalApp };

    Kind kind = Kind::insert;
    // Set for `withhold` only.
    TargetMismatch mismatch = TargetMismatch::fieldChanged;

    static InsertionDecision withhold(TargetMismatch m) { return {Kind::withhold, m}; }
    static InsertionDecision insert() { return {Kind::insert}; }
    static InsertionDecision insertRecreatedField() { return {Kind::insertRecreatedField}; }
    static InsertionDecision waitForOriginalApp() { return {Kind::waitForOriginalApp}; }

    friend bool operator==(const InsertionDecision& a, const InsertionDecision& b)
    {
        return a.kind == b.kind && (a.kind != Kind::withhold || a.mismatch == b.mismatch);
    }
};
}
