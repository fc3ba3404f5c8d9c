// The answers book kept on disk: one SQLite database under
// $XDG_DATA_HOME/tarven/ (~/.local/share/tarven/ by default) holding, for
// each station, the answer the user gave and the dates of the contacts it
// placed. The judging sees it as an AnswerBook only.
#pragma once

#include <cstddef>
#include <unordered_map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "answers/book_lookup.h"
#include "answers/callbook_entry.h"

struct sqlite3;
struct sqlite3_stmt;

namespace tarven {

// The database's file: $XDG_DATA_HOME/tarven/book.db, or
// $HOME/.local/share/tarven/book.db; empty, with `why`, when neither is set
// (a relative XDG_DATA_HOME counts as unset).
std::string default_book_path(std::string& why);

// One station of the book, as listed.
struct BookStation {
    std::string call;
    BookAnswer answer;
};

// The callbook's entries are kept in the same file, in a table of their own.
class BookFile final : public AnswerBook, public CallbookEntries {
public:
    BookFile() = default;
    ~BookFile() override;
    BookFile(const BookFile&) = delete;
    BookFile& operator=(const BookFile&) = delete;

    // Opens the book at `path`. For a run that may write, a missing file
    // (and its folder) is made at the first commit; a run that only reads
    // finds nothing in a missing book. False, with `warning`, for a file
    // that cannot be used (damaged, of a newer version, unreadable): it is
    // then left as it is, neither read nor written.
    bool open(const std::string& path, bool writable, std::string& warning);
    bool is_open() const { return db_ != nullptr || missing_; }

    std::optional<BookAnswer> find(std::string_view call) const override;

    // An answer the user gave that placed a contact of `call` on `date`:
    // kept for the commit. A later answer for a call replaces its earlier.
    void remember(std::string_view call, std::string_view answer, const std::optional<Date>& date);
    std::size_t pending() const { return pending_.size(); }

    // Writes what was remembered in one transaction; false with `error`
    // when it could not (nothing of it is written then).
    bool commit(std::string& error);

    // Every station, by call; false with `error` when the book cannot be read.
    bool list(std::vector<BookStation>& stations, std::string& error) const;
    // Removes `call`; `removed` tells whether it was there.
    bool forget(std::string_view call, bool& removed, std::string& error);

    // The callbook's entry for `call`; none in a book of an older version
    // opened for reading only.
    std::optional<CallbookEntry> find_callbook(std::string_view call) const override;
    // Writes `entry` at once, in a transaction of its own (a run stopped
    // keeps every entry written before); false with `error`.
    bool put_callbook(const CallbookEntry& entry, std::string& error);
    // Every callbook entry, by call.
    bool list_callbook(std::vector<CallbookEntry>& entries, std::string& error) const;

    const std::string& path() const { return path_; }

private:
    bool open_file(int flags, std::string& error);
    bool make_schema(std::string& error);
    bool migrate(int from, std::string& error);
    // Makes the file of a book not begun; false with `error`.
    bool begin_file(std::string& error);
    // The run reads the book in one transaction, begun at the open: one
    // snapshot, and no lock taken and released for every look-up.
    void end_reading();
    void close();

    std::string path_;
    bool writable_ = false;
    bool missing_ = false;  // no file yet: nothing to find, made at a commit
    sqlite3* db_ = nullptr;
    sqlite3_stmt* find_ = nullptr;
    sqlite3_stmt* find_callbook_ = nullptr;
    bool reading_ = false;
    mutable std::mutex mutex_;  // find_ and find_callbook_ are one statement each for every thread
    struct Pending {
        std::string answer;
        std::set<Date> dates;
    };
    std::unordered_map<std::string, Pending> pending_;
};

// The dates as the book writes them: "YYYY-MM-DD" separated by blanks.
std::string book_dates_text(const std::vector<Date>& dates);
std::vector<Date> read_book_dates(std::string_view text);

}  // namespace tarven
