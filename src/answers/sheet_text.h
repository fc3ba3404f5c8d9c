// A sheet's bytes as text: whatever form an editor or a spreadsheet saved
// them in, read as UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace tarven {

// A sheet's bytes as UTF-8: a UTF-8 byte-order mark dropped; UTF-16 (little
// or big endian) with its byte-order mark, or without one where its NULs
// tell it, converted; other text kept where
// it is UTF-8 and read as Latin-1 where it is not.
std::string decode_sheet_text(std::string_view bytes);

}  // namespace tarven
