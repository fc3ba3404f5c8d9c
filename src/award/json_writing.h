// The award's JSON views (the report, the claim): one indented writer and
// the few ways they write a field.
#pragma once

#include <cstddef>
#include <string_view>

#include <rapidjson/prettywriter.h>
#include <rapidjson/stringbuffer.h>

namespace tarven {

using JsonWriter = rapidjson::PrettyWriter<rapidjson::StringBuffer>;

inline void write_string(JsonWriter& w, std::string_view text) {
    w.String(text.data(), static_cast<rapidjson::SizeType>(text.size()));
}

inline void write_key(JsonWriter& w, std::string_view key) {
    w.Key(key.data(), static_cast<rapidjson::SizeType>(key.size()));
}

inline void write_count(JsonWriter& w, std::string_view key, std::size_t n) {
    write_key(w, key);
    w.Uint64(n);
}

// A text, or null when there is none.
inline void write_text_or_null(JsonWriter& w, std::string_view key, std::string_view text) {
    write_key(w, key);
    if (text.empty()) w.Null();
    else write_string(w, text);
}

}  // namespace tarven
