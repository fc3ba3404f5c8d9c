/*
 * Keeps station answers and callbook entries in one SQLite file and looks them up by call. Opening
 * checks the file's version, upgrades it if it may be written, prepares the two look-up statements
 * and begins a read transaction that later look-ups share. Answers gather in memory until a commit
 * merges them with the stored rows, while callbook entries go to the file one by one. SQLite does
 * not nest transactions, so commit, forget and put_callbook first end the shared read transaction.
 * A missing file counts as an open, empty book with no connection, and the first write creates it.
 */
#include "answers/answer_book.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include "text/text.h"

namespace tarven {

namespace {

// The schema this program writes; a book of a higher version is left alone.
// Version 2 added the callbook's entries.
constexpr int kSchemaVersion = 2;
// Calls are compared byte for byte, as SQLite does for TEXT by default, so "dl1abc" and "DL1ABC"
// would be two keys. Writers of this table store the call trimmed and in upper case.
constexpr const char* kStationTable =
    "CREATE TABLE station ("
    " call TEXT PRIMARY KEY NOT NULL,"
    " answer TEXT NOT NULL,"
    " dates TEXT NOT NULL DEFAULT '') WITHOUT ROWID;";
constexpr const char* kCallbookTable =
    "CREATE TABLE callbook ("
    " call TEXT PRIMARY KEY NOT NULL,"
    " service TEXT NOT NULL,"
    " fetched TEXT NOT NULL,"
    " found INTEGER NOT NULL,"
    " zip TEXT NOT NULL DEFAULT '', city TEXT NOT NULL DEFAULT '',"
    " county TEXT NOT NULL DEFAULT '', state TEXT NOT NULL DEFAULT '',"
    " dok TEXT NOT NULL DEFAULT '', grid TEXT NOT NULL DEFAULT '',"
    " latitude TEXT NOT NULL DEFAULT '', longitude TEXT NOT NULL DEFAULT '',"
    " dxcc INTEGER NOT NULL DEFAULT 0, country TEXT NOT NULL DEFAULT '') WITHOUT ROWID;";
// The order matters: read_entry reads these columns by index from 0 and put_callbook binds them by
// number from 1. A column added or moved here has to be changed in both, and in the table.
constexpr const char* kCallbookColumns =
    "call, service, fetched, found, zip, city, county, state, dok, grid, latitude, longitude, dxcc, country";
// Two runs at once: the second waits this long for the first's transaction.
constexpr int kBusyMilliseconds = 5000;

// A null `db` means sqlite3_open_v2 could not even allocate the handle, so there is no connection
// to ask for a message.
std::string sqlite_error(sqlite3* db, std::string_view what) {
    return std::string(what) + ": " + (db ? sqlite3_errmsg(db) : "out of memory");
}

// Makes `dir` and the folders above it, each only for the user.
bool make_folders(const std::string& dir, std::string& error) {
    // Starts at 1 so that the leading slash does not give an empty first part. "/home/u" is cut at
    // 5 and at 7, making "/home" and then "/home/u"; the end of the string counts as a separator.
    for (std::size_t at = 1; at <= dir.size(); ++at) {
        if (at != dir.size() && dir[at] != '/') continue;
        const std::string part = dir.substr(0, at);
        // A folder that is there already is no error, which also covers another run making it at
        // the same moment.
        if (::mkdir(part.c_str(), 0700) != 0 && errno != EEXIST) {
            error = part + ": " + std::strerror(errno);
            return false;
        }
    }
    return true;
}

void append_date(std::string& out, const Date& d) {
    char text[16];
    // The remainders bound the number of digits, so the text fits the buffer: an ordinary date
    // takes 10 characters and the final zero.
    std::snprintf(text, sizeof text, "%04d-%02d-%02d", d.year % 10000, d.month % 100, d.day % 100);
    out += text;
}

// The text is fetched before its length, since sqlite3_column_text may convert the value and the
// byte count must be that of the converted text. NULL becomes an empty string.
std::string column_text(sqlite3_stmt* statement, int column) {
    const unsigned char* text = sqlite3_column_text(statement, column);
    return text ? std::string(reinterpret_cast<const char*>(text),
                              static_cast<std::size_t>(sqlite3_column_bytes(statement, column)))
                : std::string();
}

// A statement run to its end on `db`, or the error.
bool run(sqlite3* db, const char* sql, std::string& error) {
    char* message = nullptr;
    if (sqlite3_exec(db, sql, nullptr, nullptr, &message) == SQLITE_OK) return true;
    // The message from sqlite3_exec is allocated by SQLite and freed here after the copy; the
    // connection's own message stands in when there is none.
    error = message ? message : sqlite3_errmsg(db);
    sqlite3_free(message);
    return false;
}

}  // namespace

std::string default_book_path(std::string& why) {
    const char* data = std::getenv("XDG_DATA_HOME");
    std::string base;
    if (data != nullptr && data[0] == '/') {
        base = data;
    } else {
        const char* home = std::getenv("HOME");
        // Without an absolute HOME there is no folder to build on; a relative one would make the
        // book depend on the current directory.
        if (home == nullptr || home[0] != '/') {
            why = "HOME is not set";
            return {};
        }
        base = std::string(home) + "/.local/share";
    }
    while (base.size() > 1 && base.back() == '/') base.pop_back();
    return base + "/tarven/book.db";
}

// Writes the dates in the order given, without sorting. The commit passes them from a std::set, so
// stored dates are ascending, which nearest_date relies on when it has no date to compare with.
std::string book_dates_text(const std::vector<Date>& dates) {
    std::string out;
    for (const Date& d : dates) {
        if (!out.empty()) out += ' ';
        append_date(out, d);
    }
    return out;
}

std::vector<Date> read_book_dates(std::string_view text) {
    std::vector<Date> dates;
    while (!text.empty()) {
        // The last item has no blank after it: find gives npos and the minimum turns that into the
        // rest of the text. The same clamp two lines below keeps remove_prefix within the view.
        const std::size_t end = std::min(text.find(' '), text.size());
        const std::string_view item = text.substr(0, end);
        text.remove_prefix(std::min(end + 1, text.size()));
        int y = 0, m = 0, d = 0;
        // An item that is not 10 characters long or does not give three numbers is skipped, so a
        // doubled blank or a damaged date does not lose the others. The ranges of month and day
        // are not checked.
        if (item.size() == 10 && std::sscanf(std::string(item).c_str(), "%4d-%2d-%2d", &y, &m, &d) == 3)
            dates.push_back(Date{y, m, d});
    }
    return dates;
}

BookFile::~BookFile() { close(); }

// Ends the shared read transaction if one is open and does nothing otherwise, so writers can call
// it unconditionally. Look-ups after it run in transactions of their own and see what has been
// committed since.
void BookFile::end_reading() {
    if (!reading_) return;
    reading_ = false;
    std::string ignored;
    run(db_, "COMMIT", ignored);
}

// The statements are finalized before the connection, as sqlite3_close refuses to close while one
// is left. Null pointers are harmless to these calls, so closing twice is fine. `pending_` is left
// alone: begin_file reopens the book in the middle of a commit and the remembered answers must
// survive that.
void BookFile::close() {
    reading_ = false;
    sqlite3_finalize(find_);
    find_ = nullptr;
    sqlite3_finalize(find_callbook_);
    find_callbook_ = nullptr;
    sqlite3_close(db_);
    db_ = nullptr;
}

bool BookFile::open_file(int flags, std::string& error) {
    // The flags passed in hold no SQLITE_OPEN_CREATE, so SQLite does not create the file itself;
    // begin_file does, with its own permissions. NOMUTEX turns off SQLite's lock on the
    // connection, which is why the look-ups take `mutex_`.
    if (sqlite3_open_v2(path_.c_str(), &db_, flags | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        // SQLite usually hands back a handle even when the open fails: the message is read from it
        // first, then close releases it.
        error = sqlite_error(db_, "cannot be opened");
        close();
        return false;
    }
    sqlite3_busy_timeout(db_, kBusyMilliseconds);
    sqlite3_extended_result_codes(db_, 1);
    return true;
}

bool BookFile::make_schema(std::string& error) { return migrate(0, error); }

// From version `from` to this program's, in one transaction: the version
// is read again inside it, as another run may have upgraded the file.
bool BookFile::migrate(int from, std::string& error) {
    // IMMEDIATE takes the write lock at once, so the version read next cannot be changed by
    // another run before the commit.
    if (!run(db_, "BEGIN IMMEDIATE", error)) return false;
    int version = -1;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    // If another run has already brought the file to the current version, there is nothing to
    // create and the transaction just ends. Another version than these two is refused.
    bool ok = version == from || version == kSchemaVersion;
    if (!ok) error = "changed by another run while it was opened";
    if (ok && version == from) {
        std::string sql;
        // The steps add up: from 0 both tables are made, from 1 only the callbook's. The version
        // number is set in the same transaction, so a failure leaves neither tables nor number
        // changed.
        if (from < 1) sql += kStationTable;
        if (from < 2) sql += kCallbookTable;
        sql += "PRAGMA user_version = " + std::to_string(kSchemaVersion) + ";";
        ok = run(db_, sql.c_str(), error);
    }
    if (!ok) {
        std::string ignored;
        run(db_, "ROLLBACK", ignored);
        return false;
    }
    return run(db_, "COMMIT", error);
}

bool BookFile::open(const std::string& path, bool writable, std::string& warning) {
    close();
    path_ = path;
    writable_ = writable;
    missing_ = false;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        if (errno != ENOENT) {
            warning = path + ": " + std::strerror(errno);
            return false;
        }
        // Success without a connection: look-ups find nothing, and commit or put_callbook makes
        // the file when the book is writable.
        missing_ = true;
        return true;
    }
    if (!S_ISREG(st.st_mode)) {
        warning = path + ": not a regular file";
        return false;
    }
    std::string error;
    if (!open_file(writable ? SQLITE_OPEN_READWRITE : SQLITE_OPEN_READONLY, error)) {
        warning = path + ": " + error;
        return false;
    }
    // `why` is already a finished string when this runs, so a message taken from the connection
    // outlives the close.
    const auto fail = [&](const std::string& why) {
        warning = path + ": " + why;
        close();
        return false;
    };
    sqlite3_stmt* statement = nullptr;
    int version = -1;
    if (sqlite3_prepare_v2(db_, "PRAGMA user_version", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        version = sqlite3_column_int(statement, 0);
    sqlite3_finalize(statement);
    if (version < 0) return fail(sqlite_error(db_, "cannot be read"));
    if (version > kSchemaVersion) return fail("written by a newer version of the program");
    if (version == 0) {
        // An empty file is a book not begun; anything else is not a book.
        int tables = -1;
        if (sqlite3_prepare_v2(db_, "SELECT count(*) FROM sqlite_master", -1, &statement, nullptr) == SQLITE_OK &&
            sqlite3_step(statement) == SQLITE_ROW)
            tables = sqlite3_column_int(statement, 0);
        sqlite3_finalize(statement);
        // A failed count leaves -1 and is refused here too, so a foreign database with the default
        // version is not given this program's tables.
        if (tables != 0) return fail("not an answers book");
        if (!writable) {
            // A reader cannot create the tables, so it treats the empty file like a missing one.
            close();
            missing_ = true;
            return true;
        }
        if (!make_schema(error)) return fail(error);
    } else if (version < kSchemaVersion && writable) {
        if (!migrate(version, error)) return fail(error);
    }
    // Set after the upgrade and before the shared transaction, because SQLite cannot switch to or
    // from WAL inside a transaction. Readers then do not block a writer, nor the writer them.
    if (writable && !run(db_, "PRAGMA journal_mode=WAL", error)) return fail(error);
    // Also a check of the content: a database with an accepted version number but no such table or
    // columns fails to prepare and is refused.
    if (sqlite3_prepare_v2(db_, "SELECT answer, dates FROM station WHERE call = ?1", -1, &find_, nullptr) !=
        SQLITE_OK)
        return fail(sqlite_error(db_, "not an answers book"));
    // A book of version 1 read only has no callbook's entries.
    const std::string find_entry = std::string("SELECT ") + kCallbookColumns + " FROM callbook WHERE call = ?1";
    if (sqlite3_prepare_v2(db_, find_entry.c_str(), -1, &find_callbook_, nullptr) != SQLITE_OK) {
        sqlite3_finalize(find_callbook_);
        find_callbook_ = nullptr;
    }
    // A plain BEGIN is deferred, so the snapshot dates from the first look-up rather than from
    // this line. If it fails the book is still usable, and each look-up gets a transaction of its
    // own.
    reading_ = run(db_, "BEGIN", error);
    return true;
}

std::optional<BookAnswer> BookFile::find(std::string_view call) const {
    // `find_` is null for a missing or closed book. The call is matched as given, so the caller
    // passes it in the stored form, trimmed and in upper case.
    if (find_ == nullptr || call.empty()) return std::nullopt;
    const std::lock_guard<std::mutex> lock(mutex_);
    // SQLITE_STATIC makes no copy: `call` outlives the step, and the bindings are cleared before
    // returning so the statement keeps no pointer to it.
    sqlite3_bind_text(find_, 1, call.data(), static_cast<int>(call.size()), SQLITE_STATIC);
    std::optional<BookAnswer> found;
    if (sqlite3_step(find_) == SQLITE_ROW) {
        found.emplace();
        found->answer = column_text(find_, 0);
        found->dates = read_book_dates(column_text(find_, 1));
    }
    sqlite3_reset(find_);
    sqlite3_clear_bindings(find_);
    return found;
}

void BookFile::remember(std::string_view call, std::string_view answer, const std::optional<Date>& date) {
    call = trim_space(call);
    // A call without lower-case letters is used as it is, sparing the conversion; either way the
    // key has the form that forget builds.
    const bool upper = std::none_of(call.begin(), call.end(), [](char c) { return c >= 'a' && c <= 'z'; });
    Pending& p = pending_[upper ? std::string(call) : upper_case(call)];
    // A different answer drops the dates gathered for the earlier one, as they belonged to it. The
    // same answer keeps its first wording and adds the date; the set removes repeats.
    if (!same_letters(p.answer, answer)) {
        p.answer.assign(trim_space(answer));
        p.dates.clear();
    }
    if (date) p.dates.insert(*date);
}

bool BookFile::begin_file(std::string& error) {
    // A book not begun: its folder, then the file, made only for the user.
    const std::size_t slash = path_.rfind('/');
    if (slash != std::string::npos && slash > 0 && !make_folders(path_.substr(0, slash), error)) return false;
    // O_EXCL means the file is created here or not at all, with access for the user alone from the
    // start. EEXIST means another run was first, and its file is opened instead.
    const int fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0 && errno != EEXIST) {
        error = path_ + ": " + std::strerror(errno);
        return false;
    }
    if (fd >= 0) ::close(fd);
    std::string warning;
    if (!open(path_, true, warning)) {
        error = warning;
        return false;
    }
    // open also returns true when the file is missing, so a file that vanished since its creation
    // has to be caught here.
    if (db_ == nullptr) {
        error = path_ + ": cannot be opened";
        return false;
    }
    return true;
}

bool BookFile::commit(std::string& error) {
    // With nothing remembered no file is created, and a book opened for reading gives no error.
    if (pending_.empty()) return true;
    if (!writable_) {
        error = "the book is open for reading only";
        return false;
    }
    if (db_ == nullptr && !begin_file(error)) return false;
    end_reading();
    // The write lock is held from before the comparisons below, so another run cannot change a row
    // between reading and replacing it.
    if (!run(db_, "BEGIN IMMEDIATE", error)) return false;
    sqlite3_stmt* write = nullptr;
    bool ok = sqlite3_prepare_v2(db_, "INSERT OR REPLACE INTO station (call, answer, dates) VALUES (?1, ?2, ?3)", -1,
                                 &write, nullptr) == SQLITE_OK;
    for (auto it = pending_.begin(); ok && it != pending_.end(); ++it) {
        const auto& [call, p] = *it;
        // A copy, so that merging the stored dates leaves `pending_` as it was if the transaction
        // fails.
        std::set<Date> dates = p.dates;
        bool unchanged = false;
        {
            // The same answer given again adds its dates to those it had;
            // a station the book holds already as it would be written is
            // left alone (a log annotated again writes nothing).
            const std::lock_guard<std::mutex> lock(mutex_);
            sqlite3_bind_text(find_, 1, call.data(), static_cast<int>(call.size()), SQLITE_STATIC);
            // Dates are merged only when the stored answer is identical; otherwise the row is
            // replaced with the new dates alone. Stored 2024-05-01 with the same date pending
            // gives 1 date, as before, and is skipped; with 2024-06-02 pending it gives 2 and is
            // written.
            if (sqlite3_step(find_) == SQLITE_ROW && column_text(find_, 0) == p.answer) {
                const std::vector<Date> had = read_book_dates(column_text(find_, 1));
                const std::size_t before = had.size();
                dates.insert(had.begin(), had.end());
                unchanged = dates.size() == before;
            }
            sqlite3_reset(find_);
        }
        if (unchanged) continue;
        const std::string text = book_dates_text(std::vector<Date>(dates.begin(), dates.end()));
        sqlite3_bind_text(write, 1, call.data(), static_cast<int>(call.size()), SQLITE_STATIC);
        sqlite3_bind_text(write, 2, p.answer.data(), static_cast<int>(p.answer.size()), SQLITE_STATIC);
        // `text` ends with this round of the loop while the binding stays until the next, so
        // SQLite takes a copy. The call and the answer live in `pending_` and need none.
        sqlite3_bind_text(write, 3, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(write) == SQLITE_DONE;
        sqlite3_reset(write);
    }
    if (!ok) error = sqlite_error(db_, "cannot be written");
    sqlite3_finalize(write);
    if (ok && !run(db_, "COMMIT", error)) ok = false;
    // One failed row or a failed COMMIT undoes the whole batch. `pending_` is kept then, so a
    // later commit can try again; it is emptied only after success.
    if (!ok) {
        std::string ignored;
        run(db_, "ROLLBACK", ignored);
        return false;
    }
    pending_.clear();
    return true;
}

bool BookFile::list(std::vector<BookStation>& stations, std::string& error) const {
    stations.clear();
    if (db_ == nullptr) return true;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, "SELECT call, answer, dates FROM station ORDER BY call", -1, &statement, nullptr) !=
        SQLITE_OK) {
        error = sqlite_error(db_, "cannot be read");
        return false;
    }
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) {
        BookStation& s = stations.emplace_back();
        s.call = column_text(statement, 0);
        s.answer.answer = column_text(statement, 1);
        s.answer.dates = read_book_dates(column_text(statement, 2));
    }
    // The loop ends on an error as well as at the end of the rows; `stations` may then hold the
    // part read so far, and false tells the caller.
    if (step != SQLITE_DONE) error = sqlite_error(db_, "cannot be read");
    sqlite3_finalize(statement);
    return step == SQLITE_DONE;
}

bool BookFile::forget(std::string_view call, bool& removed, std::string& error) {
    removed = false;
    // A missing book has nothing to remove, so this succeeds with `removed` false.
    if (db_ == nullptr) return true;
    const std::string key = upper_case(trim_space(call));
    end_reading();
    // The answer and the callbook's entry go together.
    if (!run(db_, "BEGIN IMMEDIATE", error)) return false;
    bool ok = true;
    for (const char* sql : {"DELETE FROM station WHERE call = ?1", "DELETE FROM callbook WHERE call = ?1"}) {
        sqlite3_stmt* statement = nullptr;
        ok = sqlite3_prepare_v2(db_, sql, -1, &statement, nullptr) == SQLITE_OK;
        if (ok) {
            sqlite3_bind_text(statement, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
            ok = sqlite3_step(statement) == SQLITE_DONE;
        }
        // Set by either table, so a call known only to the callbook also counts as removed.
        if (ok && sqlite3_changes(db_) > 0) removed = true;
        sqlite3_finalize(statement);
        if (!ok) break;
    }
    if (!ok) error = sqlite_error(db_, "cannot be written");
    if (ok && !run(db_, "COMMIT", error)) ok = false;
    if (!ok) {
        std::string ignored;
        run(db_, "ROLLBACK", ignored);
        // The rollback has put the rows back, so an earlier true no longer holds.
        removed = false;
    }
    return ok;
}

namespace {

CallbookEntry read_entry(sqlite3_stmt* statement) {
    CallbookEntry e;
    e.call = column_text(statement, 0);
    e.service = column_text(statement, 1);
    const std::vector<Date> fetched = read_book_dates(column_text(statement, 2));
    // An unreadable date leaves `fetched` at its default instead of rejecting the entry.
    if (!fetched.empty()) e.fetched = fetched.front();
    e.found = sqlite3_column_int(statement, 3) != 0;
    std::string* texts[] = {&e.zip, &e.city, &e.county, &e.state, &e.dok, &e.grid, &e.latitude, &e.longitude};
    // The eight texts are columns 4 to 11, from zip to longitude, so dxcc and country follow at 12
    // and 13.
    for (int i = 0; i < 8; ++i) *texts[i] = column_text(statement, 4 + i);
    e.dxcc = sqlite3_column_int(statement, 12);
    e.country = column_text(statement, 13);
    return e;
}

}  // namespace

std::optional<CallbookEntry> BookFile::find_callbook(std::string_view call) const {
    // Null for a missing book and also for a version 1 file opened for reading, where the
    // statement could not be prepared.
    if (find_callbook_ == nullptr || call.empty()) return std::nullopt;
    const std::lock_guard<std::mutex> lock(mutex_);
    sqlite3_bind_text(find_callbook_, 1, call.data(), static_cast<int>(call.size()), SQLITE_STATIC);
    std::optional<CallbookEntry> found;
    if (sqlite3_step(find_callbook_) == SQLITE_ROW) found = read_entry(find_callbook_);
    sqlite3_reset(find_callbook_);
    sqlite3_clear_bindings(find_callbook_);
    return found;
}

bool BookFile::put_callbook(const CallbookEntry& e, std::string& error) {
    if (!writable_) {
        error = "the book is open for reading only";
        return false;
    }
    if (db_ == nullptr && !begin_file(error)) return false;
    // With the shared transaction still open, the INSERT would join it and wait for its COMMIT;
    // outside one, SQLite commits the statement by itself.
    end_reading();
    const std::lock_guard<std::mutex> lock(mutex_);
    // An entry already held for the call is replaced as a whole; fields of the old row are not
    // merged into the new one.
    const std::string sql = std::string("INSERT OR REPLACE INTO callbook (") + kCallbookColumns +
                            ") VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14)";
    sqlite3_stmt* write = nullptr;
    bool ok = sqlite3_prepare_v2(db_, sql.c_str(), -1, &write, nullptr) == SQLITE_OK;
    if (ok) {
        const std::string fetched = book_dates_text({e.fetched});
        const std::string* texts[] = {&e.call, &e.service, &fetched};
        for (int i = 0; i < 3; ++i)
            sqlite3_bind_text(write, 1 + i, texts[i]->data(), static_cast<int>(texts[i]->size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(write, 4, e.found ? 1 : 0);
        const std::string* fields[] = {&e.zip, &e.city, &e.county, &e.state, &e.dok, &e.grid, &e.latitude, &e.longitude};
        // Parameters count from 1 where columns count from 0: zip is column 4 in read_entry and
        // parameter 5 here.
        for (int i = 0; i < 8; ++i)
            sqlite3_bind_text(write, 5 + i, fields[i]->data(), static_cast<int>(fields[i]->size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(write, 13, e.dxcc);
        sqlite3_bind_text(write, 14, e.country.data(), static_cast<int>(e.country.size()), SQLITE_TRANSIENT);
        ok = sqlite3_step(write) == SQLITE_DONE;
    }
    if (!ok) error = sqlite_error(db_, "cannot be written");
    sqlite3_finalize(write);
    return ok;
}

bool BookFile::list_callbook(std::vector<CallbookEntry>& entries, std::string& error) const {
    entries.clear();
    // No callbook table to read is an empty list, not an error.
    if (find_callbook_ == nullptr) return true;
    const std::string sql = std::string("SELECT ") + kCallbookColumns + " FROM callbook ORDER BY call";
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &statement, nullptr) != SQLITE_OK) {
        error = sqlite_error(db_, "cannot be read");
        return false;
    }
    int step;
    while ((step = sqlite3_step(statement)) == SQLITE_ROW) entries.push_back(read_entry(statement));
    if (step != SQLITE_DONE) error = sqlite_error(db_, "cannot be read");
    sqlite3_finalize(statement);
    return step == SQLITE_DONE;
}

std::optional<Date> nearest_date(const std::vector<Date>& dates, const std::optional<Date>& near) {
    if (dates.empty()) return std::nullopt;
    // The last date is the latest, given the ascending order in which the commit stores them.
    if (!near) return dates.back();
    const long n = day_number(*near);
    const Date* best = &dates.front();
    for (const Date& d : dates) {
        // The strict comparison keeps the earlier element on a tie: for 2024-05-10, the dates
        // 2024-05-08 and 2024-05-12 are both two days away and the first is returned.
        if (std::labs(day_number(d) - n) < std::labs(day_number(*best) - n)) best = &d;
    }
    return *best;
}

}  // namespace tarven
