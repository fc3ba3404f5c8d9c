// Fuzz targets: each takes arbitrary bytes and aborts on a broken invariant.
// libFuzzer drives them (`make fuzz`); the test suite replays the corpus.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

namespace tarven::fuzz {

// Ends the run, as libFuzzer and the corpus replay expect of a fault, when
// an invariant does not hold.
inline void check(bool ok, const char* what) {
    if (!ok) {
        std::fprintf(stderr, "fuzz invariant broken: %s\n", what);
        std::abort();
    }
}

int text_answer(const std::uint8_t* data, std::size_t size);
int number_answer(const std::uint8_t* data, std::size_t size);
int key_decoding(const std::uint8_t* data, std::size_t size);
int program(const std::uint8_t* data, std::size_t size);
int resolver(const std::uint8_t* data, std::size_t size);

// ADIF logs (fuzz/adif.cpp): the reader and the annotation, one reading of
// the whole; the same log read in one more way chosen by its size, against
// the whole; and, for the corpus replay, in every one of those ways.
int adif(const std::uint8_t* data, std::size_t size);
int adif_readings(const std::uint8_t* data, std::size_t size);
int adif_every_reading(const std::uint8_t* data, std::size_t size);

// Hostile input of the front ends: an answers sheet read and loaded
// (fuzz/answers_sheet.cpp), --batch input line by line in every format
// (fuzz/batch_line.cpp), and the award page and picture made from a log
// (fuzz/award_page.cpp).
int answers_sheet(const std::uint8_t* data, std::size_t size);
int batch_line(const std::uint8_t* data, std::size_t size);
int award_page(const std::uint8_t* data, std::size_t size);

}  // namespace tarven::fuzz
