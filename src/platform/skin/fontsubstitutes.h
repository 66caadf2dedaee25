#pragma once

namespace skin {

// Teaches Qt which installed fonts stand in for the Windows fonts the family's settings name
// ("Segoe UI", "Tahoma", "MS Sans Serif", …), so that a window set to one of them keeps
// metrics close to the original. Called any number of times; registers once.
void registerFontSubstitutes();

} // namespace skin
