/*
 * Wraps one SQLite connection (TSqliteDb) and its prepared statements (TSqliteStatement), turning
 * each result other than success into an ESqliteError that carries SQLite's message. Open must
 * succeed before Exec or Prepare; both throw "database not open" otherwise. Exec runs a single
 * statement through a temporary TSqliteStatement, while Prepare returns one for repeated bind and
 * Step cycles. Each statement holds the raw connection pointer, so it must be finalized before or
 * alongside the TSqliteDb.
 */
#include "export/sqlite_db.h"

#include "catalogue/texts.h"
#include "platform/files.h"
#include "platform/format.h"

#include <sqlite3.h>

TSqliteStatement::~TSqliteStatement()
{
    sqlite3_finalize(stmt_);
}

void TSqliteStatement::fail() const
{
    throw ESqliteError(sqlite3_errmsg(db_));
}

void TSqliteStatement::BindInt(int index, int64_t value)
{
    if (sqlite3_bind_int64(stmt_, index, value) != SQLITE_OK) fail();
}

void TSqliteStatement::BindText(int index, std::string_view value)
{
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so the view need not outlive the call, and the
    // 64-bit length avoids narrowing to int.
    if (sqlite3_bind_text64(stmt_, index, value.data(), value.size(), SQLITE_TRANSIENT, SQLITE_UTF8) != SQLITE_OK)
        fail();
}

void TSqliteStatement::Step()
{
    int rc = sqlite3_step(stmt_);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) {
        sqlite3_reset(stmt_);
        fail();
    }
    // The reset on both paths leaves the statement ready for the next set of bound values.
    sqlite3_reset(stmt_);
}

void TSqliteDb::fail() const
{
    if (!db_) throw ESqliteError("database not open");
    throw ESqliteError(sqlite3_errmsg(db_));
}

void TSqliteDb::Open(const std::string& path)
{
    Close();
    // SQLite would follow a link itself: it gets the file the link names, checked as
    // every writer checks links, and may follow none.
    std::error_code ec;
    const std::string target = resolveWriteTarget(path, ec);
    // Only the foreign-link error is reported here, with the text naming the path the caller gave
    // rather than the resolved target.
    if (ec == foreignLinkError()) throw ESqliteError(Format(Texts().ForeignLink, {path}));
    // With NOFOLLOW, SQLite refuses a path that is itself a link, so only the resolved target is
    // opened.
    int rc = sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc == SQLITE_OK) {
        try {
            // An open can succeed on a file that is no database; reading the schema version forces
            // a read of the header, so such a file fails here.
            Exec("PRAGMA schema_version");
            return;
        } catch (const ESqliteError&) {
        }
    }
    // The message is built before Close because the connection owns the error text; when no handle
    // was allocated, sqlite3_errstr gives the text for the return code.
    std::string message = Format("Failed to open database \"%s\" : %s",
                                 {path, std::string(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc))});
    Close();
    throw ESqliteError(message);
}

void TSqliteDb::Exec(const std::string& line)
{
    sqlite3_stmt* stmt = nullptr;
    if (!db_) fail();
    if (sqlite3_prepare_v2(db_, line.c_str(), -1, &stmt, nullptr) != SQLITE_OK) fail();
    // Preparation succeeds with a null statement when the line holds only blanks or comments.
    if (!stmt) throw ESqliteError("not an SQL statement");
    // The temporary finalizes the statement after its single Step, even when Step throws; any text
    // after the first statement is ignored.
    TSqliteStatement(db_, stmt).Step();
}

TSqliteStatement TSqliteDb::Prepare(std::string_view sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (!db_) fail();
    // Passing the size means the view needs no terminating zero.
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) fail();
    if (!stmt) throw ESqliteError("not an SQL statement");
    return TSqliteStatement(db_, stmt);
}

void TSqliteDb::Close()
{
    // A statement still alive keeps the connection until it is finalized.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}
