#pragma once
// How a paste ended. Every case but `submitted` left the user's clipboard as
// it was (or put it back), and names what stopped the paste.
enum class PasteOutcome {
    submitted,
    userPasteHeld,
    snapshotRefused,
    clipboardChangedDuringSnapshot,
    writeFailed,
    replacedByAnotherCopy,
    keystrokeFailed,
};
