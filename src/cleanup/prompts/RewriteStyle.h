#pragma once
// Light cleanup or a full rewrite; full selects the full-rewrite prompt.
enum class RewriteStyle { light, full };
