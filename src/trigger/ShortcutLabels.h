#pragma once
// Gives the trigger keys' labels the characters of the keyboard layout in
// use: the character keys of the main block are named by what the current
// layout prints on them. Called once at start-up.
namespace ShortcutLabels {

void install();

}
