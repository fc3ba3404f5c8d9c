// Where a field's value ends, as the reader decides it: one rule for the
// reader and for a record cut of some of its fields.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tarven {

// A value is checked for a length counted in characters up to this length.
inline constexpr std::uint64_t kMaxRepair = 1 << 16;

// What may follow a value: the next tag, a blank, or the end of the file.
bool is_value_boundary(char c);

struct ValueEnd {
    std::size_t end = 0;     // one past the value
    std::size_t wanted = 0;  // not 0: `bytes` must reach this far to tell
};

// The end of the value at `value` in `bytes` whose tag says `length`: that
// many bytes on; or, when they do not end where a field may end, that many
// UTF-8 characters on if those do (with no '<' past the bytes counted).
// The `length` bytes must be in `bytes`; `whole`: `bytes` runs to the end
// of the log, else `wanted` may ask for more.
ValueEnd value_end(std::string_view bytes, std::size_t value, std::uint64_t length, bool whole);

}  // namespace tarven
