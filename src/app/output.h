// Writing the command-line front ends' output, and telling when it failed.
#pragma once

#include <cstdio>
#include <string_view>

namespace tarven {

// All of `text` onto `out`; false when it could not be written.
bool write_text(std::FILE* out, std::string_view text);

// Flushes `out`; when that fails or any write to it failed, says so on `err`
// (with `error`, else what errno holds) and gives status 1, else `status`.
int finish_output(std::FILE* out, std::FILE* err, int status, int error = 0);

}  // namespace tarven
