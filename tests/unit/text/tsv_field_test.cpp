// The two TSV fields: quoted for a reader that takes quotes and comments,
// blanked for a row read by splitting at tabs.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "text/text.h"

namespace tarven {
namespace {

TEST(TsvField, QuotedWhereAReaderWouldMistakeItElseAsItIs) {
    struct Case {
        std::string_view field, written;
    };
    const Case cases[] = {
        {"", ""},
        {"G4ABC", "G4ABC"},
        {"a # b", "a # b"},                       // a "#" inside starts no comment
        {"# none", "\"# none\""},                 // a leading one would
        {"4\"1", "\"4\"\"1\""},                   // a quote anywhere is doubled
        {"\"Bob\"", "\"\"\"Bob\"\"\""},
        {"K\xC3\xB6ln", "K\xC3\xB6ln"},          // bytes beyond ASCII as they are
    };
    for (const Case& c : cases) {
        std::string out = "x\t";
        append_tsv_quoted(out, c.field);
        EXPECT_EQ(out, "x\t" + std::string(c.written)) << c.field;
    }
}

TEST(TsvField, BlankedAsUtf8WithoutTabsOrLineEnds) {
    struct Case {
        std::string_view field, written;
    };
    const Case cases[] = {
        {"", ""},
        {"G4ABC", "G4ABC"},
        {"G4\tABC\r\n", "G4 ABC  "},
        {"\"# x\"", "\"# x\""},                            // quotes and "#" stay
        {"K\xC3\xB6ln\tNord", "K\xC3\xB6ln Nord"},          // UTF-8 kept
        {"K\xF6ln\n", "K\xEF\xBF\xBDln "},                  // a stray byte replaced
        {"\x01\x7F", "\x01\x7F"},                           // other controls stay
    };
    for (const Case& c : cases) {
        std::string out = "x\t";
        append_tsv_blanked(out, c.field);
        EXPECT_EQ(out, "x\t" + std::string(c.written)) << c.field;
    }
}

}  // namespace
}  // namespace tarven
