#pragma once
// The SQLite database of the SQL exports: one owned connection, statements run one
// line at a time or prepared once and bound for many rows.
#include <cstdint>
#include <stdexcept>
#include <string>
#include <string_view>
#include <system_error>

struct sqlite3;
struct sqlite3_stmt;

class ESqliteError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// A prepared statement; finalized when it goes.
class TSqliteStatement {
public:
    TSqliteStatement(sqlite3* db, sqlite3_stmt* stmt) : db_(db), stmt_(stmt) {}
    TSqliteStatement(TSqliteStatement&& o) noexcept : db_(o.db_), stmt_(o.stmt_) { o.stmt_ = nullptr; }
    TSqliteStatement(const TSqliteStatement&) = delete;
    TSqliteStatement& operator=(const TSqliteStatement&) = delete;
    TSqliteStatement& operator=(TSqliteStatement&&) = delete;
    ~TSqliteStatement();

    // Parameters count from 1; text is UTF-8 and copied.
    void BindInt(int index, int64_t value);
    void BindText(int index, std::string_view value);
    // Runs the bound statement once and makes it ready for the next values.
    // Throws ESqliteError unless it ends in a row or done.
    void Step();

private:
    [[noreturn]] void fail() const;

    sqlite3* db_;
    sqlite3_stmt* stmt_;
};

class TSqliteDb {
public:
    TSqliteDb() = default;
    ~TSqliteDb() { Close(); }
    TSqliteDb(const TSqliteDb&) = delete;
    TSqliteDb& operator=(const TSqliteDb&) = delete;

    // Opens or creates the database and reads its schema, so a file that is no
    // database fails here with "Failed to open database "<path>" : <SQLite's text>";
    // one that is locked, that the system refuses or that the user may not write
    // throws EWriteFailure.
    void Open(const std::string& path);
    // Runs the first statement of the line once; a line without a statement, a
    // refused statement or a failed step throws ESqliteError with SQLite's text.
    void Exec(const std::string& line);
    // Prepares one statement for bound runs; throws ESqliteError when it is refused.
    TSqliteStatement Prepare(std::string_view sql);
    void Close();
    // Why the last refused statement failed for the file rather than for its content:
    // EBUSY when another connection's lock refused it, else the system's reason (a full
    // disk, an I/O error, EIO when SQLite kept none); empty when SQLite refused it for
    // its content.
    std::error_code FileFailure() const;

    bool IsOpen() const { return db_ != nullptr; }

private:
    [[noreturn]] void fail() const;

    sqlite3* db_ = nullptr;
};
