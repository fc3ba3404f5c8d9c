// Writing ADIF bytes: where they go, and a field added to a record.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "adif/adif_reader.h"

namespace tarven {

// Where a written log goes.
class ByteSink {
public:
    virtual ~ByteSink() = default;
    virtual void write(std::string_view bytes) = 0;
};

class StringSink : public ByteSink {
public:
    void write(std::string_view bytes) override { text.append(bytes); }
    std::string text;
};

// <NAME:LENGTH>VALUE onto `out`, the length in bytes, then `separator`.
void append_field(std::string& out, std::string_view name, std::string_view value, std::string_view separator);

// What separates fields added to a record: the record's own line end when
// its <EOR> stands at the start of a line, else a blank.
std::string_view separator_before_end(const AdifSegment& record);

// The length of such a separator at `at` in `bytes` (a line end or a
// blank), as it is found after a field added earlier; 0 when none.
std::size_t separator_length(std::string_view bytes, std::size_t at);

}  // namespace tarven
