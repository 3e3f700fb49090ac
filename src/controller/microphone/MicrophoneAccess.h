#pragma once
// Whether the application may record the microphone, as the microphone test
// and a starting dictation ask it.
enum class MicrophoneAccess {
    undecided, // not asked yet: ask first
    refused, // refused or restricted: point the user to the settings
    allowed,
};
