/*
 * Checks the mapping between code page 850 bytes and wide characters in both directions. A few
 * hand-written pairs come first, then the forward mapping is compared with iconv for all bytes.
 * The reverse mapping is tested by a round trip that builds on the forward one, and by characters
 * that must give no byte.
 */
#include "text/cp850.h"

#include <gtest/gtest.h>
#include <iconv.h>

#include <array>

namespace tarven {
namespace {

TEST(Cp850, BytesStandForTheirCharacters) {
    struct Case {
        unsigned char byte;
        wchar_t wide;
    };
    const Case cases[] = {
        {'A', L'A'},      {' ', L' '},       {'~', L'~'},
        {0xB8, L'\u00A9'},  // the banner's copyright sign
        {0x87, L'\u00E7'},  // the c cedilla of Acores
        {0x80, L'\u00C7'}, {0x82, L'\u00E9'}, {0x9B, L'\u00F8'},
        {0xC9, L'\u2554'}, {0xDB, L'\u2588'}, {0xD5, L'\u0131'},
        {0xFF, L'\u00A0'},
    };
    for (const auto& c : cases)
        EXPECT_EQ(static_cast<unsigned>(cp850_to_wide(c.byte)), static_cast<unsigned>(c.wide))
            << "byte " << static_cast<int>(c.byte);
}

// The program's table against the C library's converter, for all 256 bytes.
TEST(Cp850, EveryByteIsWhatTheCLibraryConvertsItTo) {
    iconv_t cd = iconv_open("WCHAR_T", "CP850");
    if (cd == reinterpret_cast<iconv_t>(-1)) GTEST_SKIP() << "the C library has no CP850 converter";
    std::array<char, 256> bytes;
    for (int b = 0; b < 256; ++b) bytes[b] = static_cast<char>(b);
    std::array<wchar_t, 256> wide{};
    char* in = bytes.data();
    char* out = reinterpret_cast<char*>(wide.data());
    // iconv counts bytes on both sides, so the room for output is the array's size in bytes, not
    // 256 characters.
    std::size_t in_left = bytes.size(), out_left = sizeof wide;
    const std::size_t done = iconv(cd, &in, &in_left, &out, &out_left);
    // Closed before the assertions, since a failing ASSERT leaves the test at once and would leak
    // the descriptor.
    iconv_close(cd);
    ASSERT_NE(done, static_cast<std::size_t>(-1));
    ASSERT_EQ(in_left, 0u);
    for (int b = 0; b < 256; ++b)
        EXPECT_EQ(static_cast<unsigned>(cp850_to_wide(static_cast<unsigned char>(b))), static_cast<unsigned>(wide[b]))
            << "byte " << b;
}

// The round trip also proves that no two of these bytes share a character.
TEST(Cp850, EveryPrintableByteComesBackFromItsCharacter) {
    for (int b = 0x20; b < 256; ++b) {
        if (b == 0x7F) continue;
        const auto back = wide_to_cp850(cp850_to_wide(static_cast<unsigned char>(b)));
        ASSERT_TRUE(back.has_value()) << "byte " << b;
        EXPECT_EQ(*back, b);
    }
}

// A code point must not be taken for a byte of the same number: U+009B has none, though byte 0x9B
// is a valid character, U+00F8.
TEST(Cp850, ControlsAndForeignCharactersHaveNoByte) {
    for (wchar_t ch : {L'\0', L'\x07', L'\x1B', L'\x7F', L'\u0085', L'\u009B', L'\u20AC', L'\u0151',
                       L'\u4E2D', static_cast<wchar_t>(0x1F600)})
        EXPECT_FALSE(wide_to_cp850(ch).has_value()) << "U+" << std::hex << static_cast<unsigned>(ch);
}

}  // namespace
}  // namespace tarven
