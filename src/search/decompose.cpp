// A callsign split into the characters the routing and the rules decide on.
#include "search/search.h"

namespace tarven {

namespace {

// Character n (from 1) of the text, or the empty text when it is shorter.
std::string char_at(std::string_view text, std::size_t n) {
    return n <= text.size() ? std::string(1, text[n - 1]) : std::string();
}

}  // namespace

CallsignParts decompose(std::string_view call) {
    CallsignParts p;
    p.call = std::string(call);
    p.tail = std::string(call.size() < 2 ? call : call.substr(call.size() - 2));
    p.first = char_at(call, 1);
    p.second = char_at(call, 2);
    p.area = char_at(call, 3);
    p.third = p.area;
    p.fourth = char_at(call, 4);
    if (p.tail.size() == 2 && p.tail[0] == '/') p.area = p.tail.substr(1);
    return p;
}

}  // namespace tarven
