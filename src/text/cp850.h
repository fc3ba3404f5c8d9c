// Code page 850, the program's character set, and the wide characters of
// the C library (UCS-4 in glibc, whatever the locale).
#pragma once

#include <cwchar>
#include <optional>
#include <string>
#include <string_view>

namespace tarven {

// The wide character a code page 850 byte stands for. Bytes below 0x20 and
// 0x7F are control codes in the conversion; they map to themselves.
wchar_t cp850_to_wide(unsigned char byte);

// The code page 850 byte of a printable wide character; none for control
// characters and for characters that code page 850 lacks.
std::optional<unsigned char> wide_to_cp850(wchar_t ch);

// Code page 850 text as UTF-8, for output that is not the terminal (pipes,
// JSON, logbooks).
std::string cp850_to_utf8(std::string_view text);

}  // namespace tarven
