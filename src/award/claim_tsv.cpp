// The claim as tab-separated rows, a row a region; and an earlier claim
// read back for an endorsement.
#include "award/claim.h"

#include "award/shown.h"
#include "text/text.h"

namespace tarven {

namespace {
// Writes a claim as tab-separated rows under a fixed header, and reads the region numbers back out
// of such text. The two halves share the first column: the writer puts the bare number there, and
// the reader checks that the header begins with it and ignores the rest of each row. The names in
// the header must stay in the order in which render_claim_tsv appends its fields.
constexpr std::string_view kClaimHeader = "region\tname\tcountry\tcall\tdate\ttime\tband\tmode\tconfirmed\tplaced\n";
}  // namespace

std::string render_claim_tsv(const AwardClaim& claim) {
    std::string out(kClaimHeader);
    for (const ClaimState& state : claim.states()) {
        for (const ClaimEntry& e : state.entries) {
            const ContactSeen& s = e.contact.seen;
            const std::string label = region_label(e.region);
            out += std::to_string(e.region);
            out += '\t';
            // Keeps what follows the label's first blank. Without a blank, npos + 1 wraps to 0 and
            // the whole label is written.
            out += label.substr(label.find(' ') + 1);
            out += '\t';
            out += state.block->name;
            out += '\t';
            append_tsv_blanked(out, s.call);
            out += '\t';
            out += date_text(s.date);
            out += '\t';
            out += time_text(s);
            out += '\t';
            out += shown_band(s.band);
            out += '\t';
            append_tsv_blanked(out, s.mode);
            out += '\t';
            out += confirmed_how(e.contact);
            out += '\t';
            append_tsv_blanked(out, placed_text(e.contact));
            out += '\n';
        }
    }
    return out;
}

std::optional<std::vector<RegionNumber>> read_claim_tsv(std::string_view text, std::string& error) {
    std::vector<RegionNumber> regions;
    std::size_t line_number = 0;
    bool header = false;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        // A last line without a newline takes all that is left, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        ++line_number;
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (!header) {
            // A byte-order mark, as a spreadsheet may write one.
            if (line.starts_with("\xEF\xBB\xBF")) line.remove_prefix(3);
            if (!line.starts_with("region\t")) {
                error = "line 1: not a claim (its first column is not 'region')";
                return std::nullopt;
            }
            header = true;
            continue;
        }
        const std::string_view first = trim_space(line.substr(0, line.find('\t')));
        // A row with a blank first column is passed over, but line_number has counted it, so later
        // errors still name the right line.
        if (first.empty()) continue;
        int n = 0;
        // At most three digits keep n at 999 or below, so it cannot overflow. "007" reads as 7,
        // while "0" and "243" fail the range test below.
        bool number = first.size() <= 3;
        for (char c : first) {
            number = number && is_digit(c);
            if (number) n = n * 10 + (c - '0');
        }
        if (!number || n < 1 || n > kRegionCount) {
            error = "line " + std::to_string(line_number) + ": not a region number (1 to 242)";
            return std::nullopt;
        }
        regions.push_back(static_cast<RegionNumber>(n));
    }
    // Reached without a header when the text had no line at all, as a first line either sets
    // header or returns. A header alone gives an empty list, not an error.
    if (!header) {
        error = "empty: not a claim";
        return std::nullopt;
    }
    return regions;
}

}  // namespace tarven
