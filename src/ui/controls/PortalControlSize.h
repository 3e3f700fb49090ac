#pragma once
// The two sizes of the shared controls.
enum class PortalControlSize { regular, small };
