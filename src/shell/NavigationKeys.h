#pragma once

class QKeySequence;
class QString;

// Which keys move between pages. The first twelve pages have a key of their
// own: Ctrl+1 … Ctrl+9, Ctrl+0, Ctrl+- and Ctrl+=, the digit row in order.
namespace NavigationKeys {

// The key of the page at `index` (0-based); empty when it has none.
[[nodiscard]] QKeySequence pageKey(int index);

// The navigation button's tooltip naming that key; empty when it has none.
[[nodiscard]] QString pageKeyToolTip(int index);

// The page reached from `current` by `step` (+1 Ctrl+PgDown, -1 Ctrl+PgUp)
// among `count`: it wraps round at both ends, as tabs do; -1 without pages.
[[nodiscard]] int steppedPage(int current, int count, int step);

} // namespace NavigationKeys
