// Reading ADIF (.adi) logs as they come from real logging programs, in
// bounded memory: bytes are fed in, and each field and each segment (a
// header, a record, the text after the last record) comes out to a handler
// while its bytes are held. Nothing here judges a contact: the reader only
// says where each field and each segment lies, and what is malformed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tarven {

// Where the bytes of a log come from.
class AdifReader;

class ByteSource {
public:
    virtual ~ByteSource() = default;
    // Up to `size` bytes into `into`; 0 at the end of the input or on an
    // error, which error() then gives (an errno value).
    virtual std::size_t read(char* into, std::size_t size) = 0;
    virtual int error() const { return 0; }
    // The reader that reads the bytes, told before its first read: by the
    // time read() is called again, the bytes it gave are read, so a source
    // may ask the reader about them (whether they end in a record).
    virtual void read_by(const AdifReader&) {}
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

// One data specifier, <NAME:LENGTH[:TYPE]>VALUE.
struct AdifField {
    std::string_view name;    // as written, any case
    std::string_view value;   // `length` bytes, or `length` characters (see AdifSegment::warnings)
    std::size_t begin = 0;    // the '<' of its tag, from the first byte of its segment's bytes
    std::size_t end = 0;      // one past its value, likewise
    std::uint64_t length = 0; // as its tag says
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

// What a reader tells, in the order of the log.
class AdifHandler {
public:
    virtual ~AdifHandler() = default;
    // A field of the segment being read. Its views, and those of the
    // fields before it in its segment, stay valid until the segment's end
    // has been told; of a segment that turns out spilled, they are not to
    // be read.
    virtual void field(const AdifField&) {}
    // A segment read to its end, valid during the call.
    virtual void segment(const AdifSegment&) {}
};

// True for the ASCII letters of `a` and `b` equal but for case.
bool same_name(std::string_view a, std::string_view b);

// A piece of a log for a message: at most 40 bytes, then "..."; control
// characters as \xNN (visible_text).
std::string printable(std::string_view text);

// True when a log starts like an ADX (XML) file rather than ADIF text.
bool looks_like_adx(std::string_view start);
inline constexpr std::string_view kAdxRefusal =
    "an ADX (XML) file is not supported; export the log as ADIF (.adi)";

class AdifReader {
public:
    // The longest record kept whole: a longer one is passed on to the spill
    // as it is read and reported as malformed.
    static constexpr std::size_t kMaxRecord = 1 << 20;
    // The bytes read from the source at a time, at most.
    static constexpr std::size_t kBuffer = 1 << 18;

    // `handler` is told every field and segment (none: the reading only
    // answers unfinished()). `spill` takes the bytes of an over-long
    // segment as they are let go; the caller writes them where it writes
    // the segments. The buffer grows to `buffer_size` bytes (less for a
    // small `max_record`) as the log is read, and past it only for a
    // segment that does not fit.
    explicit AdifReader(AdifHandler* handler = nullptr, std::function<void(std::string_view)> spill = {},
                        std::size_t max_record = kMaxRecord, std::size_t buffer_size = kBuffer);
    AdifReader(const AdifReader&) = delete;
    AdifReader& operator=(const AdifReader&) = delete;

    // Where the next bytes go: then fed() says how many were put there.
    std::span<char> room();
    // `size` bytes were put into room(): they are read, telling the handler.
    void fed(std::size_t size);
    // The same for bytes from elsewhere, copied in.
    void feed(std::string_view bytes);
    // The input has ended: the last segment is told.
    void finish();
    // Reads all of `source` and finishes.
    void read(ByteSource& source);

    // The first `size` bytes of `source` (fewer when it is shorter), taken
    // into the reader but not read yet, for a look before read().
    std::string_view peek(ByteSource& source, std::size_t size);

    // Whether the bytes fed so far end inside a record: a tag begun (a
    // field, an end tag not complete, a stray '<') after the last <EOR>
    // or <EOH>.
    bool unfinished() const { return open_; }

private:
    enum class SegmentEnd : std::uint8_t { eor, eoh, eof };
    // Where reading goes on when more bytes come.
    enum class Step : std::uint8_t { segment, gap, tag, value, repair, done };
    // What a complete tag is.
    struct Tag {
        std::uint64_t lt, gt, colon, colon2;
    };
    static constexpr std::uint64_t kNone = static_cast<std::uint64_t>(-1);
    static constexpr std::size_t kFirstBuffer = 4096;

    // adif_reader.cpp: the reading.
    void read_on();
    bool begin_segment();
    bool read_fields(std::uint64_t from);
    bool read_tag(std::uint64_t lt, std::uint64_t& next);
    bool take_tag(const Tag& tag, std::uint64_t& next);
    bool take_field(std::uint64_t tag, std::string_view name, std::uint64_t length, std::uint64_t& next);
    bool take_value(std::uint64_t& next);
    bool repair_length(std::uint64_t& value_end);
    void add_field(std::uint64_t value_end);
    // Bytes up to `end` held: else false, and (unless the input has ended)
    // the reading waits for them, keeping the bytes from `keep`.
    bool held(std::uint64_t end, std::uint64_t keep) {
        if (end <= held_end()) return true;
        keep_ = keep;
        return false;
    }
    bool wait(Step step) {
        step_ = step;
        return false;
    }
    char at(std::uint64_t offset) const { return buffer_[static_cast<std::size_t>(offset - base_)]; }
    std::uint64_t held_end() const { return base_ + held_; }
    // Keeps the segment's first problem; a message is worded only when none is kept yet.
    void note(std::uint64_t offset, std::string message);
    // Text between fields: where it starts, and what must not be there.
    void check_byte(std::uint64_t offset);
    void note_binary(std::uint64_t offset, char c);
    void check_text(std::uint64_t from, std::uint64_t to);
    // The next '<' from `from`, checking the text before it; kNone when the bytes held end first.
    std::uint64_t find_lt(std::uint64_t from);
    // The name of the field whose tag is at `tag`, `size` bytes or fewer:
    // kept when its bytes may be gone, else where it is held.
    std::string_view held_name(std::uint64_t tag, std::size_t size) const;
    void finish_segment(std::uint64_t end, SegmentEnd how);
    void finish_problems(SegmentEnd how, std::uint64_t end);
    void start_segment();

    // adif_buffer.cpp: the bytes held.
    void let_go(std::uint64_t upto);
    void make_room();
    void grow(std::size_t size);
    void slide();
    void segment_told();

    AdifHandler* handler_;
    std::function<void(std::string_view)> spill_;
    std::size_t max_record_;
    std::size_t buffer_size_;
    // The bytes held: buffer_[0] is at file offset base_. A segment's bytes
    // do not move while views of its fields are out: the buffer they are
    // in is kept (spare_, kept_) until its end is told.
    std::vector<char> buffer_;
    std::vector<char> spare_;
    std::vector<std::vector<char>> kept_;
    std::uint64_t base_ = 0;
    std::size_t held_ = 0;
    std::uint64_t keep_ = 0;  // what room() keeps of a spilled segment
    bool eof_ = false;
    bool open_ = false;
    std::size_t records_ = 0;
    bool seen_segment_ = false;  // a header or a record has been read
    std::uint64_t next_ = 0;     // where the next segment starts

    // Where reading goes on.
    Step step_ = Step::segment;
    std::uint64_t at_ = 0;   // gap: the next byte; tag: its '<'
    // The field whose value is awaited.
    std::uint64_t tag_ = 0, value_ = 0, length_ = 0;
    std::size_t name_size_ = 0;

    // The segment being read.
    AdifSegment segment_;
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
    // The name of the field being read, for a message once its bytes may be gone.
    char name_[64] = {};
    std::size_t name_length_ = 0;
};

// Every segment of a log held in memory, its views into `log` itself.
std::vector<AdifSegment> read_segments(std::string_view log);

}  // namespace tarven
