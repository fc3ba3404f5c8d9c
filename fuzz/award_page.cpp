// The award page and picture made from a hostile log. The first byte
// chooses the views (bits 0-1: none, by band, by mode, by band; bit 2:
// --qsl-wanted; bit 3: every kind of confirmation), the rest is the log.
// Whatever the log holds, the page and the picture hold only the page
// writer's own tags, each closed with its attributes' quotes paired, only
// its own character references, and no control byte but tab and newline: nothing of
// the log becomes markup.
#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>

#include "fuzz/targets.h"
#include "adif/adif.h"
#include "award/award.h"
#include "text/text.h"

namespace tarven::fuzz {

namespace {

// Every element the page writer makes.
constexpr std::array<std::string_view, 35> kTags = {
    "?xml",
    "!DOCTYPE", "body",  "caption", "circle", "details", "div",     "figcaption", "figure", "footer",
    "g",        "h1",    "h2",      "head",   "html",    "main",    "meta",       "p",      "path",
    "rect",     "section", "span",  "strong", "style",   "summary", "svg",        "table",  "tbody",
    "td",       "text",  "tfoot",   "th",     "thead",   "title",   "tr",
};

// Every character reference the page writer makes.
constexpr std::array<std::string_view, 6> kEntities = {"&amp;", "&lt;", "&gt;", "&quot;", "&#39;", "&#160;"};

// A name of kTags at the start of `text`, ended as a tag's
// name ends.
bool own_tag(std::string_view text) {
    if (text.starts_with('/')) text.remove_prefix(1);
    const auto named = [&text](std::string_view name) {
        if (!text.starts_with(name) || text.size() == name.size()) return false;
        const char next = text[name.size()];
        return next == ' ' || next == '>' || next == '/' || next == '\n';
    };
    return std::any_of(kTags.begin(), kTags.end(), named);
}

// Checks `ok`, showing where in `page` it failed.
void check_at(bool ok, std::string_view page, std::size_t at, const char* what) {
    if (!ok) {
        const std::size_t from = at < 40 ? 0 : at - 40;
        const std::string_view around = page.substr(from, 80);
        std::fprintf(stderr, "at byte %zu: %.*s\n", at, static_cast<int>(around.size()), around.data());
    }
    check(ok, what);
}

// `xml`: the picture, where an '&' begins a reference; on the page an '&'
// before a blank stands for itself ("Wessex & Cornwall" in the region list).
void check_markup(std::string_view page, bool xml, const char* what) {
    for (std::size_t i = 0; i < page.size(); ++i) {
        const auto b = static_cast<unsigned char>(page[i]);
        check_at(!((b < 0x20 && b != '\t' && b != '\n') || b == 0x7F), page, i, what);
        check_at(!(b == 0xC2 && i + 1 < page.size() && static_cast<unsigned char>(page[i + 1]) < 0xA0), page, i,
                 "a C1 control in the page");
        if (b == '&') {
            const bool bare = !xml && i + 1 < page.size() && page[i + 1] == ' ';
            check_at(bare || std::any_of(kEntities.begin(), kEntities.end(),
                                         [&](std::string_view e) { return page.substr(i, e.size()) == e; }),
                     page, i, "an '&' that begins no character reference of the page's own");
        } else if (b == '<') {
            check_at(own_tag(page.substr(i + 1)), page, i, "a tag that the page writer does not make");
            const std::size_t end = page.find('>', i);
            check_at(end != std::string_view::npos, page, i, "a tag left open");
            const std::string_view tag = page.substr(i, end - i);
            check_at(tag.find('<', 1) == std::string_view::npos, page, i, "a tag within a tag");
            check_at(std::count(tag.begin(), tag.end(), '"') % 2 == 0, page, i, "an attribute's quote left open");
            i = end;
        }
    }
    check(is_utf8(page), "the page is not UTF-8");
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
    AwardReport report(options);
    MemorySource in(log);
    tally_log(in, report, [](const LogNotice&) {});

    check_markup(render_html(report, std::string(kSource)), false, "a control byte in the page");
    check_markup(render_svg(report, std::string(kSource)), true, "a control byte in the picture");
    return 0;
}

}  // namespace tarven::fuzz
