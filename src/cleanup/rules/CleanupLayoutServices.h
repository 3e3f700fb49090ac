#pragma once
// Hands the cleanup rules that layout needs down to the layout area, which
// sits below cleanup and cannot call it directly.
namespace CleanupLayoutServices {
// Installs the literal, address, enumeration, token, list-item,
// closing-line and rewrite-verification rules into `LayoutServices`. Called once at start-up.
void install();
}
