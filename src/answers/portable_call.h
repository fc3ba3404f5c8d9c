// Calls as logs hold them: a portable or mobile marker after the home call,
// and the special-event calls whose figures are not a call area.
#pragma once

#include <string_view>

#include "search/search.h"

namespace tarven {

// An upper-cased call without its trailing operating marker.
struct HomeCall {
    enum class Marker : unsigned char {
        none,           // nothing stripped: `call` is the call as given
        portable,       // /P, /M, /A, /QRP, /QRPP or /LH stripped
        at_sea_or_air,  // /MM or /AM stripped: the station is in no region
    };
    std::string_view call;  // a view into the call given
    Marker marker = Marker::none;
    std::string_view stripped;  // the marker as it stood ("/P"); empty when none
};

// `upper_call` without a trailing /P, /M, /A, /QRP, /QRPP or /LH (one or
// more of them, "/P/QRP"), or without /MM or /AM, which then say the station
// is at sea or in the air. A call area ("/2") or a prefix ("/EA8") is part
// of the call and stays, and so does a marker the call's rule reads (its
// kept marker: /A on a Greek call of area 2, Mount Athos). A marker is
// never the whole call.
HomeCall home_call(std::string_view upper_call);

// True for a special-event call: two or more digits right after its
// two-character prefix (AO75IC, HF24WODA, DP75HSC, OE70VIE, SK100KTH), so
// that its figures are no call area; and a Polish HF call but HF0 (HF9D,
// HF1ABC). S51ABC (prefix S5), DL1ABC, 9A1A and HF0POL are ordinary calls.
bool is_special_event(const CallsignParts& parts);

}  // namespace tarven
