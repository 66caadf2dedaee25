#pragma once

namespace skin {

// The command bar's colour style (1 to 5) that goes with a skin style number of the shared INI
// file, so that bars and window skins match: 0 gives 1, 2 gives 3, 3 gives 4, 4 gives 5, any
// other 2.
int barColourStyle(int skinStyle);

} // namespace skin
