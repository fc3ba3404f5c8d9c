// A sheet's bytes decoded: UTF-16 in every state it may be found.
#include <gtest/gtest.h>

#include <string_view>

#include "answers/sheet_text.h"

namespace tarven {
namespace {

using namespace std::string_view_literals;

TEST(SheetDecoding, Utf16BeyondTheBasicPlaneAndBrokenUnits) {
    // U+1F600 as a surrogate pair; a lone low surrogate; an odd last byte.
    EXPECT_EQ(decode_sheet_text("\xFF\xFE\x3D\xD8\x00\xDE"sv), "\xF0\x9F\x98\x80");
    EXPECT_EQ(decode_sheet_text("\xFE\xFF\xD8\x3D\xDE\x00"sv), "\xF0\x9F\x98\x80");
    EXPECT_EQ(decode_sheet_text("\xFF\xFE\x00\xDE" "A\x00"sv), "\xEF\xBF\xBD" "A");
    EXPECT_EQ(decode_sheet_text("\xFF\xFE\x3D\xD8" "A\x00"sv), "\xEF\xBF\xBD" "A");
    EXPECT_EQ(decode_sheet_text("\xFF\xFE" "A\x00" "B"sv), "A\xEF\xBF\xBD");
    EXPECT_EQ(decode_sheet_text("\xFF\xFE\xE9\x00"sv), "\xC3\xA9");
}

}  // namespace
}  // namespace tarven
