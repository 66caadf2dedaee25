#pragma once

#include <sqlite3.h>

#include <cstdint>
#include <type_traits>

namespace ado::sqlite {

// An aggregate's state in SQLite's per-group memory, which SQLite aligns to 8 bytes only:
// a state holding an __int128 needs 16. The block is asked for with room to spare and the
// state placed at the first suitably aligned address, the same one on every call of a group.
// SQLite zero-fills the block, so a state reads as all zero on a group's first step.
// create: false in the final call, which must not allocate for a group that had no rows.
template<typename State>
State *aggregateState(sqlite3_context *ctx, bool create)
{
    static_assert(std::is_trivially_copyable_v<State>);
    constexpr auto alignment = std::uintptr_t(alignof(State));
    void *block = sqlite3_aggregate_context(ctx, create ? int(sizeof(State) + alignment) : 0);
    if (!block)
        return nullptr;
    const auto address = (reinterpret_cast<std::uintptr_t>(block) + alignment - 1)
                         & ~(alignment - 1);
    return reinterpret_cast<State *>(address);
}

} // namespace ado::sqlite
