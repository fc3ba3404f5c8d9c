// Reading ADIF (.adi) logs as they come from real logging programs, one
// header or record at a time, in bounded memory. Nothing here judges a
// contact: the reader only says where each field and each segment lies,
// and what is malformed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarven {

// Where the bytes of a log come from.
class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `into`; 0 at the end of the input or on an
    // error, which error() then gives (an errno value).
    virtual std::size_t read(char* into, std::size_t size) = 0;
    virtual int error() const { return 0; }
};

// A file descriptor, read as it is (a pipe, a file, a terminal).
class FdSource : public ByteSource {
public:
    explicit FdSource(int fd) : fd_(fd) {}
    std::size_t read(char* into, std::size_t size) override;
    int error() const override { return error_; }

private:
    int fd_;
    int error_ = 0;
};

// Bytes in memory, handed out at most `chunk` at a time (small chunks let
// the tests and the fuzz target cross every buffer boundary).
class MemorySource : public ByteSource {
public:
    explicit MemorySource(std::string_view data, std::size_t chunk = static_cast<std::size_t>(-1))
        : data_(data), chunk_(chunk == 0 ? 1 : chunk) {}
    std::size_t read(char* into, std::size_t size) override;

private:
    std::string_view data_;
    std::size_t chunk_;
};

// One data specifier, <NAME:LENGTH[:TYPE]>VALUE, as offsets into the
// segment's bytes.
struct AdifField {
    std::string_view name;   // as written, any case
    std::string_view value;  // `length` bytes (or characters, see below)
    std::size_t begin = 0;   // the '<' of its tag
    std::size_t end = 0;     // one past its value
};

// Something wrong at a place in the file (offsets count from 0).
struct AdifProblem {
    std::uint64_t offset = 0;
    std::string message;
};

enum class SegmentKind : std::uint8_t {
    header,   // everything up to and with <EOH>
    record,   // fields up to and with <EOR>; or the fields the file ends in
    trailer,  // what follows the last record without being one (blanks, text)
};

// A header, a record or the text after the last record: every byte of the
// log belongs to exactly one segment, in order.
struct AdifSegment {
    SegmentKind kind = SegmentKind::record;
    std::uint64_t offset = 0;  // where `bytes` starts in the file
    std::size_t number = 0;    // records: 1 for the file's first record
    std::uint64_t first_tag = 0;  // where its first tag starts (its offset when none)
    // The bytes held. When the segment was longer than the reader keeps,
    // its first bytes went to the spill before this (`spilled`), and
    // `fields` is empty.
    std::string_view bytes;
    bool spilled = false;
    std::vector<AdifField> fields;  // in order
    std::size_t end_tag = 0;        // where <EOR> or <EOH> starts in `bytes`; bytes.size() when none
    std::optional<AdifProblem> problem;  // a malformed record or trailer: the first thing wrong
    std::vector<AdifProblem> warnings;   // read all the same (a length that counts characters)

    // The first field of that name (any case), if any.
    const AdifField* field(std::string_view name) const;
};

// True for the ASCII letters of `a` and `b` equal but for case.
bool same_name(std::string_view a, std::string_view b);

// A piece of a log for a message: at most 40 bytes, then "..."; control
// characters as \xNN (visible_text).
std::string printable(std::string_view text);

// True when a log starts like an ADX (XML) file rather than ADIF text.
bool looks_like_adx(std::string_view start);

class AdifReader {
public:
    // The longest record kept whole: a longer one is passed on to the spill
    // as it is read and reported as malformed.
    static constexpr std::size_t kMaxRecord = 1 << 20;
    // The bytes read from the source at a time, at most.
    static constexpr std::size_t kBuffer = 1 << 18;

    // `spill` takes the bytes of an over-long segment as they are let go;
    // the caller writes them where it writes the segments. The buffer
    // grows to `buffer_size` bytes (less for a small `max_record`) as the
    // log is read, and past it only for a segment that does not fit.
    explicit AdifReader(ByteSource& source, std::function<void(std::string_view)> spill = {},
                        std::size_t max_record = kMaxRecord, std::size_t buffer_size = kBuffer);

    // The next segment, valid until the next call; false at the end.
    bool next(AdifSegment& segment);

    // The first `size` bytes of the file (fewer when it is shorter), for a
    // look before the first next().
    std::string_view peek(std::size_t size);

    int error() const { return source_.error(); }

private:
    enum class SegmentEnd : std::uint8_t { eor, eoh, eof };
    static constexpr std::uint64_t kNone = static_cast<std::uint64_t>(-1);
    static constexpr std::size_t kFirstBuffer = 4096;
    // keep_from for have(): nothing before the end of what is held is needed.
    static constexpr std::uint64_t kKeepNothing = static_cast<std::uint64_t>(-1);

    // A field of the segment being read, as offsets from its first byte.
    struct FieldPlace {
        std::size_t begin;
        std::size_t name_size;
        std::size_t value;
        std::size_t end;
    };

    bool fill(std::uint64_t keep_from);
    // Bytes up to `end` held, reading more; false when the file ends before.
    bool have(std::uint64_t end, std::uint64_t keep_from) { return end <= held_end() || have_more(end, keep_from); }
    bool have_more(std::uint64_t end, std::uint64_t keep_from);
    char at(std::uint64_t offset) const { return buffer_[static_cast<std::size_t>(offset - base_)]; }
    std::uint64_t held_end() const { return base_ + held_; }
    void let_go(std::uint64_t upto);
    // Keeps the segment's first problem; a message is worded only when none is kept yet.
    void note(std::uint64_t offset, std::string message);
    // Text between fields: where it starts, and what must not be there.
    void check_byte(std::uint64_t offset);
    void note_binary(std::uint64_t offset, char c);
    // The name of the field whose tag is at `tag`, `size` bytes or fewer:
    // kept when its bytes may be gone, else where it is held.
    std::string_view held_name(std::uint64_t tag, std::size_t size) const;
    void check_text(std::uint64_t from, std::uint64_t to);
    // The next '<' from `from`, checking the text before it; kNone at the end.
    std::uint64_t find_lt(std::uint64_t from);
    void add_field(std::uint64_t tag, std::size_t name_size, std::uint64_t value, std::uint64_t value_end);
    std::uint64_t repair_length(std::uint64_t tag, std::uint64_t value, std::uint64_t length);
    bool finish(AdifSegment& segment, std::uint64_t end, SegmentEnd how);

    ByteSource& source_;
    std::function<void(std::string_view)> spill_;
    std::size_t max_record_;
    std::size_t buffer_size_;
    std::vector<char> buffer_;
    std::uint64_t base_ = 0;   // the file offset of buffer_[0]
    std::size_t held_ = 0;     // bytes of buffer_ in use
    bool eof_ = false;
    std::size_t records_ = 0;
    bool seen_segment_ = false;  // a header or a record has been read
    std::uint64_t next_ = 0;     // where the next segment starts

    // The segment being read.
    std::uint64_t begin_ = 0;  // its first byte
    std::uint64_t start_ = 0;  // its first byte still held
    bool spilled_ = false;
    bool too_long_ = false;
    bool any_field_ = false;
    std::uint64_t end_tag_ = 0;
    std::optional<AdifProblem> problem_;
    std::optional<AdifProblem> lengthless_;  // its first tag without a length
    std::optional<std::uint64_t> first_text_;  // its first byte that is not blank, outside fields
    std::optional<std::uint64_t> first_tag_;
    std::vector<FieldPlace> places_;  // its fields so far; none once spilled
    std::vector<AdifProblem> warnings_;
    // The name of the field being read, for a message once its bytes may be gone.
    char name_[64] = {};
    std::size_t name_length_ = 0;
};

}  // namespace tarven
