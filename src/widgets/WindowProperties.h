#pragma once

// Properties a function window may carry for the main window that shows it.

// Shown at its own size rather than maximised: a small panel of fixed content.
inline constexpr char kOpensAtNaturalSize[] = "opensAtNaturalSize";
