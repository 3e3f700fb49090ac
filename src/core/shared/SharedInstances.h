#pragma once
// Process-wide instances follow one pattern: `static Type& shared()` gives the
// instance (made on first use) and `static void resetForTests()` drops it and
// every cache it holds. Each `shared()` registers its reset here the first
// time it runs, so a test can put the whole process back to a clean state
// without knowing which areas it touched (tests/support does this after every
// test).
namespace SharedInstances {

using Reset = void (*)();

// Registers `reset` once; registering the same function again does nothing.
void registerReset(Reset reset);

// Calls every registered reset, the most recently registered first (a higher
// area's instance may hold one of a lower area).
void resetAll();

// Registers `end` once, to run while the application object still exists
// (from its post routines; the most recently registered first). Every shared
// instance that owns a thread or queue drops it there: its queue finishes
// the work it was given and its thread stops while Qt still delivers the
// queue's quit message. After the application is gone nothing more is
// delivered to a queue, so ending one then would lose its work. An owner
// registers right after making its instance, so what the instance made on
// the way (and holds) ends after it.
void endWithApplication(Reset end);

}
