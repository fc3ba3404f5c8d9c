// A record as the program judges it: without the annotations it carried.
// A filter on the reader's events: the annotation fields are told to it as
// they are read, and the record's end gives the record without them.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "adif/adif_reader.h"

namespace tarven {

class RecordCleaner {
public:
    // An annotation field of the record being read (in the order read):
    // the cleaned record goes without it and the separator after it.
    void cut(const AdifField& field) { cuts_.push_back(field.begin); }
    bool any() const { return !cuts_.empty(); }
    // The record read to its <EOR> without a problem, less the fields cut:
    // what a reader would read from its remaining bytes, which must make
    // one record; nullptr when they do not. Forgets the cuts.
    const AdifSegment* clean(const AdifSegment& record);
    void forget() { cuts_.clear(); }

private:
    bool join(std::size_t kept);
    std::vector<std::size_t> cuts_;  // where each field cut begins in its record
    std::string text_;
    AdifSegment cleaned_;
};

}  // namespace tarven
