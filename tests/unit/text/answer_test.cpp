// Typed lines as text and number answers, the number format, upper_case.
#include <climits>
#include <string>

#include <gtest/gtest.h>

#include "console/console.h"

namespace tarven {
namespace {

using Status = NumberAnswer::Status;

// One typed line with the outcome expected for it. The text is compared only when ok is true, so
// the empty string in the rejected rows is a filler and says nothing about what a rejected answer
// holds.
struct TextCase {
    std::string line;
    bool ok;
    std::string text;
};

// A quote opens a quoted answer only as the first non-blank character: a "b" keeps its quotes,
// while "a,b" in quotes loses them and may hold a comma. The closing quote may be absent, in which
// case trailing blanks belong to the answer. A doubled quote is no escape: the second one is
// leftover text and rejects the line.
TEST(TextAnswerTest, TakesTheAnswerFromTheLine) {
    const TextCase cases[] = {
        {"", true, ""},
        {"   \t  ", true, ""},
        {"Ib2", true, "Ib2"},
        {"  ab  ", true, "ab"},
        {"\tab", true, "ab"},
        {"ab \t ", true, "ab"},
        {"a  b", true, "a  b"},
        {"a \"b\"", true, "a \"b\""},
        {"\x87", true, "\x87"},
        // Quoted: commas and blanks inside belong to the answer.
        {"\"a,b\"", true, "a,b"},
        {"  \"  x \"  ", true, "  x "},
        {"\"\"", true, ""},
        {"\"", true, ""},
        {"\"a, b ", true, "a, b "},
        {"\"ab\"\t", true, "ab"},
        // Anything but blanks left over rejects the line.
        {"a,b", false, ""},
        {"AB,C", false, ""},
        {"AB,", false, ""},
        {",", false, ""},
        {"  ,ab", false, ""},
        {"\"ab\"x", false, ""},
        {"\"ab\" x", false, ""},
        {"\"ab\",c", false, ""},
        {"\"a\"\"b\"", false, ""},
    };
    for (const TextCase& c : cases) {
        const TextAnswer answer = parse_text_answer(c.line);
        EXPECT_EQ(answer.ok, c.ok) << "line '" << c.line << "'";
        if (c.ok) {
            EXPECT_EQ(answer.text, c.text) << "line '" << c.line << "'";
        }
    }
}

// The three parts add up to exactly kMaxLine characters. The different first and last letters make
// a character lost at either end show up in the comparison.
TEST(TextAnswerTest, KeepsAFullLengthLine) {
    const std::string line = "x" + std::string(kMaxLine - 2, 'y') + "z";
    const TextAnswer answer = parse_text_answer(line);
    EXPECT_TRUE(answer.ok);
    EXPECT_EQ(answer.text, line);
}

// One typed line with the status and number expected for it. The value counts only beside
// Status::ok; the zeros in the overflow and redo rows are fillers.
struct NumberCase {
    std::string line;
    Status status;
    int value;
};

// Runs a table through parse_number_answer for the number tests below. The rows share the same two
// checks, so the message quotes the typed line to tell which row failed, and later rows still run
// after a failure.
void expect_number_cases(std::initializer_list<NumberCase> cases) {
    for (const NumberCase& c : cases) {
        const NumberAnswer answer = parse_number_answer(c.line);
        EXPECT_EQ(answer.status, c.status) << "line '" << c.line << "'";
        if (c.status == Status::ok) {
            EXPECT_EQ(answer.value, c.value) << "line '" << c.line << "'";
        }
    }
}

TEST(NumberAnswerTest, ReadsDecimalNumbers) {
    expect_number_cases({
        {"", Status::ok, 0},
        {" \t ", Status::ok, 0},
        {"7", Status::ok, 7},
        {"  7  ", Status::ok, 7},
        {"\t7\t", Status::ok, 7},
        {"+7", Status::ok, 7},
        {"-7", Status::ok, -7},
        {"-0", Status::ok, 0},
        {"0007", Status::ok, 7},
        {"242", Status::ok, 242},
        {"32767", Status::ok, 32767},
        {"-32768", Status::ok, -32768},
        {"5.", Status::ok, 5},
        {".5", Status::ok, 0},
        {"0.0", Status::ok, 0},
        {"1e3", Status::ok, 1000},
        {"1E3", Status::ok, 1000},
        {"1d2", Status::ok, 100},
        {"1D2", Status::ok, 100},
        {"1e+2", Status::ok, 100},
        {"1e-2", Status::ok, 0},
        {"1e4", Status::ok, 10000},
        {"0e99999", Status::ok, 0},
        {"3.2767e4", Status::ok, 32767},
        {"123456e-1", Status::ok, 12346},
        {"0.00123e4", Status::ok, 12},
    });
}

// Blanks drop out wherever they stand, also after a sign or inside the exponent, before the number
// is judged. So "1 .5" is 1.5 and rounds to 2, and "3 2 7 6 8" is 32768 and overflows.
TEST(NumberAnswerTest, IgnoresBlanksInsideADecimalNumber) {
    expect_number_cases({
        {"1 2", Status::ok, 12},
        {"1\t2", Status::ok, 12},
        {"1 .5", Status::ok, 2},
        {"1. 5", Status::ok, 2},
        {"- 3", Status::ok, -3},
        {"+ 3", Status::ok, 3},
        {"1e 3", Status::ok, 1000},
        {"1 e3", Status::ok, 1000},
        {"1e- 2", Status::ok, 0},
        {" 3 2 7 6 7 ", Status::ok, 32767},
        {"3 2 7 6 8", Status::overflow, 0},
    });
}

// A tie goes to the even neighbour: 2.5 gives 2 but 3.5 gives 4. Whether it is a tie depends on
// every digit typed: 2.50000000000000000001 must give 3, although a double would hold it as
// exactly 2.5. The exponent moves the point first, so 25e-1 is a tie as well.
TEST(NumberAnswerTest, RoundsToNearestWithTiesToEven) {
    expect_number_cases({
        {"0.5", Status::ok, 0},
        {"1.5", Status::ok, 2},
        {"2.5", Status::ok, 2},
        {"3.5", Status::ok, 4},
        {"-0.5", Status::ok, 0},
        {"-1.5", Status::ok, -2},
        {"-2.5", Status::ok, -2},
        {"-3.5", Status::ok, -4},
        {"2.49999999999999999999", Status::ok, 2},
        {"2.50000000000000000001", Status::ok, 3},
        {"2.500000000000000000000", Status::ok, 2},
        {"0.6", Status::ok, 1},
        {"0.4", Status::ok, 0},
        {"0.05", Status::ok, 0},
        {"25e-1", Status::ok, 2},
        {"35e-1", Status::ok, 4},
        {"0.000025e5", Status::ok, 2},
        {"32766.5", Status::ok, 32766},
        {"32767.4", Status::ok, 32767},
        {"-32768.4", Status::ok, -32768},
        {"-32768.5", Status::ok, -32768},
        {"-32767.5", Status::ok, -32768},
    });
}

// The range is checked on the rounded number. 32767.5 ties to the even 32768 and overflows, while
// -32768.5 in the test above ties to -32768 and still fits; -32768.6 rounds to -32769 and does
// not.
TEST(NumberAnswerTest, ReportsOverflowOutsideSixteenBits) {
    expect_number_cases({
        {"32768", Status::overflow, 0},
        {"-32769", Status::overflow, 0},
        {"40000", Status::overflow, 0},
        {"100000", Status::overflow, 0},
        {"32767.5", Status::overflow, 0},
        {"-32768.6", Status::overflow, 0},
        {"3.27675e4", Status::overflow, 0},
        {"1e5", Status::overflow, 0},
        {"12345678901234567890", Status::overflow, 0},
        {"-12345678901234567890", Status::overflow, 0},
    });
}

// Values above 32767 overflow instead of wrapping to negative 16-bit numbers, so &H8000 is not
// -32768 and &HFFFF is not -1. Size goes by value, not by digit count, which is why leading zeros
// are harmless. Without a letter the digits are octal: &17 is 1 * 8 + 7 = 15.
TEST(NumberAnswerTest, ReadsHexAndOctalUpToTheLargestAnswer) {
    expect_number_cases({
        {"&H10", Status::ok, 16},
        {"&h10", Status::ok, 16},
        {"&HfF", Status::ok, 255},
        {"  &H10  ", Status::ok, 16},
        {"&H0", Status::ok, 0},
        {"&H0000000010", Status::ok, 16},
        {"&H7FFF", Status::ok, 32767},
        {"&H8000", Status::overflow, 0},
        {"&HFFFF", Status::overflow, 0},
        {"&H10000", Status::overflow, 0},
        {"&HFFFFFFFFFFFFFFFFFFFFFFFF", Status::overflow, 0},
        {"&O17", Status::ok, 15},
        {"&o17", Status::ok, 15},
        {"&17", Status::ok, 15},
        {"&O77777", Status::ok, 32767},
        {"&O100000", Status::overflow, 0},
        {"&O177777", Status::overflow, 0},
        {"&200000", Status::overflow, 0},
    });
}

// The whole line has to be a number; a good beginning such as the 12 in 12abc is not used. A sign,
// point or exponent mark without its digits is refused too, unlike the empty line, which counts as
// 0.
TEST(NumberAnswerTest, AsksAgainForWhatIsNotANumber) {
    expect_number_cases({
        {"abc", Status::redo, 0},
        {"12abc", Status::redo, 0},
        {"1,2", Status::redo, 0},
        {"1,", Status::redo, 0},
        {",", Status::redo, 0},
        {"+", Status::redo, 0},
        {"-", Status::redo, 0},
        {".", Status::redo, 0},
        {"-.", Status::redo, 0},
        {"1e", Status::redo, 0},
        {"1e+", Status::redo, 0},
        {"e3", Status::redo, 0},
        {".e3", Status::redo, 0},
        {"1e3.5", Status::redo, 0},
        {"1.2.3", Status::redo, 0},
        {"++1", Status::redo, 0},
        {"1-", Status::redo, 0},
        {"\"5\"", Status::redo, 0},
        {"1%", Status::redo, 0},
        // Letters outside the number win over its size.
        {"40000abc", Status::redo, 0},
        // &-numbers take no sign and no blanks inside.
        {"&", Status::redo, 0},
        {"&H", Status::redo, 0},
        {"&O", Status::redo, 0},
        {"&HG", Status::redo, 0},
        {"&H1G", Status::redo, 0},
        {"&H1 0", Status::redo, 0},
        {"& H10", Status::redo, 0},
        {"-&H10", Status::redo, 0},
        {"&8", Status::redo, 0},
        {"&O18", Status::redo, 0},
        {"&H10,", Status::redo, 0},
    });
}

// These lines are kMaxLine characters long, so neither the digits nor the exponent can be gathered
// in a plain integer without overflowing. The row ending in e-245 depends on kMaxLine being 255: a
// 1 with 249 zeros, moved down by 245 places, leaves 10000. Changing the limit means changing that
// exponent.
TEST(NumberAnswerTest, CopesWithFullLengthLines) {
    const std::size_t n = kMaxLine;
    expect_number_cases({
        {std::string(n, '9'), Status::overflow, 0},
        {"-" + std::string(n - 1, '9'), Status::overflow, 0},
        {std::string(n, '0'), Status::ok, 0},
        {std::string(n - 1, '0') + "7", Status::ok, 7},
        {"0." + std::string(n - 2, '9'), Status::ok, 1},
        {"0." + std::string(n - 3, '0') + "9", Status::ok, 0},
        {"1" + std::string(n - 6, '0') + "e-245", Status::ok, 10000},
        {"1e" + std::string(n - 2, '9'), Status::overflow, 0},
        {"1e-" + std::string(n - 3, '9'), Status::ok, 0},
        {"0e" + std::string(n - 2, '9'), Status::ok, 0},
        {"&H" + std::string(n - 2, 'F'), Status::overflow, 0},
        {"&O" + std::string(n - 4, '0') + "17", Status::ok, 15},
        {std::string(n - 1, ' ') + "7", Status::ok, 7},
    });
}

// Printed numbers carry blanks around them, as in " 7 ", so this also relies on the parser
// skipping them. ASSERT ends the test at the first mismatch instead of reporting up to 65536 of
// them.
TEST(NumberAnswerTest, ReadsBackEveryPrintedValue) {
    // The counter must be wider than 16 bits, or it could never pass 32767 and end the loop.
    for (int v = -32768; v <= 32767; ++v) {
        const NumberAnswer answer = parse_number_answer(format_number(v));
        ASSERT_EQ(answer.status, Status::ok) << v;
        ASSERT_EQ(answer.value, v);
    }
}

// The first position holds a minus sign or a blank. INT_MIN is included because its magnitude does
// not fit in an int, so printing it by negating the value first would overflow.
TEST(NumberFormatTest, HasASignPositionAndATrailingBlank) {
    const std::pair<int, std::string> cases[] = {
        {45, " 45 "},   {7, " 7 "},         {242, " 242 "},     {0, " 0 "},
        {-3, "-3 "},    {32767, " 32767 "}, {-32768, "-32768 "},
        {INT_MIN, "-2147483648 "},
    };
    for (const auto& [value, text] : cases) EXPECT_EQ(format_number(value), text) << value;
}

TEST(UpperCaseTest, ChangesOnlyTheLettersAToZ) {
    EXPECT_EQ(upper_case("ab3/p"), "AB3/P");
    EXPECT_EQ(upper_case("\x87"), "\x87");
    EXPECT_EQ(upper_case(""), "");
    // An int counts the bytes because a char cannot reach 256. Going through all of them shows
    // that bytes above 0x7F stay as they are.
    for (int b = 0; b < 256; ++b) {
        const char c = static_cast<char>(b);
        const char expected = (b >= 'a' && b <= 'z') ? static_cast<char>(b - 32) : c;
        EXPECT_EQ(upper_case(std::string(1, c)), std::string(1, expected)) << "byte " << b;
    }
}

}  // namespace
}  // namespace tarven
