#pragma once
// The enumerations the settings hold, named only. A declared scoped
// enumeration is already a complete type, so Settings.h can hold, pass and
// announce them without compiling every enumeration's table of raw values and
// titles; code that reads a title or a raw value includes the enumeration's
// own header. Those definitions keep the default underlying type (int): a
// different one no longer compiles where both are seen.
enum class ChineseVariant;
enum class CleanupModel;
enum class DictationMode;
enum class GuardStrictness;
enum class InsertionMethod;
enum class LiveDelay;
enum class MicPreference;
enum class STTEngine;
enum class SecondaryTrigger;
