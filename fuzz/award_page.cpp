// The award page or picture made from a hostile log. The first byte
// chooses the views (bits 0-1: none, by band, by mode, by band; bit 2:
// --qsl-wanted; bit 3: every kind of confirmation; bit 4: the contacts
// behind each region) and the output (bit 6:
// the picture, as a digit has it clear: the page; bit 5 besides: the
// claim's page too); the rest is the log.
// Whatever the log holds, the page and the picture hold only the page
// writer's own tags, each closed with its attributes' quotes paired, only
// its own character references, and no control byte but tab and newline: nothing of
// the log becomes markup.
#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/targets.h"
#include "adif/adif.h"
#include "award/award.h"
#include "text/text.h"

namespace tarven::fuzz {

namespace {

// Every element the page writer makes.
constexpr std::array<std::string_view, 37> kTags = {
    "a",
    "?xml",  "!DOCTYPE", "body",  "caption", "circle", "code", "details", "div",     "figcaption", "figure",
    "footer", "g",       "h1",    "h2",      "head",   "html",    "main",    "meta",       "p",
    "path",  "rect",     "section", "span",  "strong", "style",   "summary", "svg",        "table",
    "tbody", "td",       "text",  "tfoot",   "th",     "thead",   "title",   "tr",
};

// Every character reference the page writer makes.
constexpr std::array<std::string_view, 6> kEntities = {"&amp;", "&lt;", "&gt;", "&quot;", "&#39;", "&#160;"};

// The checks read every byte of a page of some 160 kB, once for each
// input, in one pass: compared without memcmp (which the fuzzer
// intercepts), and built without the fuzzer's coverage
// (fuzz/CMakeLists.txt), they take a small part of the run.
bool same(const char* a, std::string_view b) {
    for (std::size_t i = 0; i < b.size(); ++i) {
        if (a[i] != b[i]) return false;
    }
    return true;
}

// True when the `size` bytes at `text` begin with one of `names`.
template <std::size_t N>
bool begins_with_one(const char* text, std::size_t size, const std::array<std::string_view, N>& names) {
    for (std::string_view name : names) {
        if (name.size() <= size && same(text, name)) return true;
    }
    return false;
}

// The tags by their first byte.
bool is_tag(const char* name, std::size_t size) {
    static const std::array<std::vector<std::string_view>, 256> by_first = [] {
        std::array<std::vector<std::string_view>, 256> tags;
        for (std::string_view tag : kTags) tags[static_cast<unsigned char>(tag[0])].push_back(tag);
        return tags;
    }();
    if (size == 0) return false;
    for (std::string_view tag : by_first[static_cast<unsigned char>(name[0])]) {
        if (tag.size() == size && same(name, tag)) return true;
    }
    return false;
}

// Bytes that need no more look: printable ASCII but '&' and '<'.
constexpr std::array<bool, 256> kPlain = [] {
    std::array<bool, 256> plain{};
    for (int b = 0x20; b < 0x7F; ++b) plain[b] = b != '&' && b != '<';
    return plain;
}();

// Eight bytes of the page at a time, where none needs a look.
constexpr std::uint64_t kOnes = 0x0101010101010101;
constexpr std::uint64_t kHighs = 0x80 * kOnes;

std::uint64_t word_at(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

// 0x80 in each byte of `word` that is `b`, 0 in the others.
std::uint64_t bytes_of(std::uint64_t word, unsigned char b) {
    const std::uint64_t v = word ^ (kOnes * b);
    return ~(((v & ~kHighs) + ~kHighs) | v | ~kHighs);
}

// True when each of the word's bytes is printable ASCII but '&' and '<'.
bool plain_word(std::uint64_t word) {
    const std::uint64_t below_blank = ~(((word & ~kHighs) + kOnes * (0x80 - 0x20)) | word) & kHighs;
    return ((word & kHighs) | below_blank | bytes_of(word, 0x7F) | bytes_of(word, '&') | bytes_of(word, '<')) == 0;
}

// Ends the run, showing where in `page` the check failed.
[[noreturn]] void fail_at(std::string_view page, std::size_t at, const char* what) {
    const std::size_t from = at < 40 ? 0 : at - 40;
    const std::string_view around = page.substr(from, 80);
    std::fprintf(stderr, "at byte %zu: %.*s\n", at, static_cast<int>(around.size()), around.data());
    check(false, what);
    std::abort();
}

// `xml`: the picture, where an '&' begins a reference; on the page an '&'
// before a blank stands for itself ("Wessex & Cornwall" in the region list).
void check_markup(std::string_view page, bool xml) {
    const char* const p = page.data();
    const std::size_t size = page.size();
    for (std::size_t i = 0; i < size; ++i) {
        while (i + 8 <= size && plain_word(word_at(p + i))) i += 8;
        if (i == size) break;
        const auto b = static_cast<unsigned char>(p[i]);
        if (kPlain[b]) continue;
        if (b >= 0x80) {
            const std::size_t n = utf8_sequence_length(std::string_view(p + i, size - i));
            if (n == 0) fail_at(page, i, "the page is not UTF-8");
            // U+0080..U+009F: C2 80..C2 9F.
            if (b == 0xC2 && static_cast<unsigned char>(p[i + 1]) < 0xA0) fail_at(page, i, "a C1 control in the page");
            i += n - 1;
        } else if (b == '&') {
            const bool bare = !xml && i + 1 < size && p[i + 1] == ' ';
            if (!bare && !begins_with_one(p + i, size - i, kEntities))
                fail_at(page, i, "an '&' that begins no character reference of the page's own");
        } else if (b == '<') {
            // The name: after the "<" and "/", up to a blank, line end, "/" or ">".
            std::size_t from = i + 1;
            if (from < size && p[from] == '/') ++from;
            std::size_t to = from;
            while (to < size && p[to] != ' ' && p[to] != '\n' && p[to] != '/' && p[to] != '>') ++to;
            if (to == size || !is_tag(p + from, to - from)) fail_at(page, i, "a tag that the page writer does not make");
            std::size_t quotes = 0, end = i + 1;
            for (; end + 8 <= size; end += 8) {
                const std::uint64_t word = word_at(p + end);
                if ((bytes_of(word, '>') | bytes_of(word, '<')) != 0) break;
                quotes += static_cast<std::size_t>(std::popcount(bytes_of(word, '"')));
            }
            for (; end < size && p[end] != '>'; ++end) {
                if (p[end] == '<') fail_at(page, i, "a tag within a tag");
                quotes += p[end] == '"';
            }
            if (end == size) fail_at(page, i, "a tag left open");
            if (quotes % 2 != 0) fail_at(page, i, "an attribute's quote left open");
            i = end;
        } else if (b != '\t' && b != '\n') {
            fail_at(page, i, "a control byte in the page");
        }
    }
}

// The logs' names as the page shows them: a hostile one too.
constexpr std::string_view kSource = "<script>alert(\"&amp;\")</script>\x01\x1B[2J\xC2\x85'log'.adi";

}  // namespace

int award_page(const std::uint8_t* data, std::size_t size) {
    const std::uint8_t views = size > 0 ? data[0] : 0;
    const std::string_view log =
        size > 0 ? std::string_view(reinterpret_cast<const char*>(data) + 1, size - 1) : std::string_view();

    ViewOptions options;
    options.by = (views & 3) == 0 ? ViewBy::none : (views & 3) == 2 ? ViewBy::mode : ViewBy::band;
    options.qsl_wanted = (views & 4) != 0;
    if (views & 8) options.confirmed_by = kByQsl | kByLotw | kByEqsl | kByDcl;
    options.with_contacts = (views & 0x10) != 0;
    AwardReport report(options);
    MemorySource in(log);
    tally_log(in, report, [](const LogNotice&) {});

    if (views & 0x40) check_markup(render_svg(report, std::string(kSource)), true);
    else check_markup(render_html(report, std::string(kSource)), false);
    if (views & 0x20) {
        ClaimOptions claim_options;
        claim_options.confirmed_by = options.confirmed_by;
        AwardClaim claim(claim_options);
        MemorySource again(log);
        walk_log(again, claim, [](const LogNotice&) {}, AdifReader::kMaxRecord);
        check_markup(render_claim_html(claim, kSource, kSource), false);
    }
    return 0;
}

}  // namespace tarven::fuzz
