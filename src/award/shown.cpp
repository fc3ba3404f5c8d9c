// The words the renderers share.
#include "award/shown.h"

#include "text/cp850.h"
#include "text/text.h"

namespace tarven {

std::string region_label(RegionNumber n) {
    std::string out = std::to_string(n);
    out += ' ';
    // Region names are held in code page 850 and become UTF-8 here, while the number is plain
    // ASCII.
    append_cp850_as_utf8(out, region_name(n));
    return out;
}

std::string_view country_of(RegionNumber n) {
    const CountryBlock* block = block_of(n);
    // A number in no member state's block gives an empty name instead of reading through a null
    // pointer.
    return block ? block->name : std::string_view();
}

std::string shown_call(std::string_view call) {
    std::string out;
    append_utf8_or_replacement(out, printable(call));
    return out;
}


std::string_view shown_band(const std::optional<BandIndex>& band) {
    return band ? band_name(*band) : std::string_view();
}

// Everything but mode reads "band", ViewBy::none too, so callers ask only when there is a matrix.
std::string_view dimension_name(ViewBy by) { return by == ViewBy::mode ? "mode" : "band"; }

std::string joined(const std::vector<std::string_view>& names, std::string_view separator) {
    std::string out;
    for (std::string_view name : names) {
        // The separator goes before each name but the first, so none is left at the end.
        if (!out.empty()) out += separator;
        out += name;
    }
    return out;
}

}  // namespace tarven
