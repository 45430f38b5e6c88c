#include "export/sql/sqlite_db.h"

#include "catalogue/store/write_failure.h"
#include "catalogue/texts/texts.h"
#include "platform/files.h"
#include "platform/format.h"
#include "platform/paths.h"

#include <cerrno>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {
// SQLite's last system error may be that of a fallback (a read-only open after a
// refused create); for a file that is not there the folder tells the real reason.
int openFailureErrno(const std::string& path, int sqliteErrno)
{
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0 || errno != ENOENT) return sqliteErrno;
    const std::string folder = ExtractFilePath(path);
    if (::access(folder.empty() ? "." : folder.c_str(), W_OK | X_OK) != 0) return errno;
    return sqliteErrno;
}

// Another connection holds a lock that keeps this one out; SQLite waits for none.
bool lockedOut(int code)
{
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

std::error_code busyError()
{
    return std::make_error_code(std::errc::device_or_resource_busy);
}

bool systemRefused(int code)
{
    return code == SQLITE_CANTOPEN || code == SQLITE_IOERR || code == SQLITE_READONLY || code == SQLITE_FULL ||
           code == SQLITE_PERM;
}

// SQLite keeps no system error for a full disk (it is "not a system error" to it).
int systemErrno(sqlite3* db, int code)
{
    const int err = db ? sqlite3_system_errno(db) : 0;
    return err == 0 && code == SQLITE_FULL ? ENOSPC : err;
}
} // namespace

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
    const std::string target = ResolveWriteTarget(path, ec);
    if (!ec) ec = RefuseInPlaceTarget(target);
    if (ec) throw EWriteFailure(path, ec);
    int rc = sqlite3_open_v2(target.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc == SQLITE_OK) {
        try {
            Exec("PRAGMA schema_version");
        } catch (const ESqliteError&) {
            rc = SQLITE_ERROR;
        }
    }
    if (rc == SQLITE_OK) {
        // SQLite opens a file it may not write for reading only, without a word.
        if (sqlite3_db_readonly(db_, "main") != 1) return;
        Close();
        throw EWriteFailure(path, ReadOnlyError());
    }
    const int code = (db_ ? sqlite3_errcode(db_) : rc) & 0xff;
    const int systemError = openFailureErrno(path, systemErrno(db_, code));
    std::string message = Format("Failed to open database \"%s\" : %s",
                                 {path, std::string(db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc))});
    Close();
    // Locked by another program, or refused by the system: told as every failed write is.
    if (lockedOut(code)) throw EWriteFailure(path, busyError());
    if (systemRefused(code) && systemError != 0) throw EWriteFailure(path, {systemError, std::generic_category()});
    throw ESqliteError(message);
}

void TSqliteDb::Exec(const std::string& line)
{
    sqlite3_stmt* stmt = nullptr;
    if (!db_) fail();
    if (sqlite3_prepare_v2(db_, line.c_str(), -1, &stmt, nullptr) != SQLITE_OK) fail();
    if (!stmt) throw ESqliteError("not an SQL statement");
    TSqliteStatement(db_, stmt).Step();
}

TSqliteStatement TSqliteDb::Prepare(std::string_view sql)
{
    sqlite3_stmt* stmt = nullptr;
    if (!db_) fail();
    if (sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr) != SQLITE_OK) fail();
    if (!stmt) throw ESqliteError("not an SQL statement");
    return TSqliteStatement(db_, stmt);
}

std::error_code TSqliteDb::FileFailure() const
{
    if (!db_) return {};
    const int code = sqlite3_errcode(db_) & 0xff;
    if (lockedOut(code)) return busyError();
    if (!systemRefused(code)) return {};
    if (const int err = systemErrno(db_, code)) return {err, std::generic_category()};
    // A journal that could not be deleted or a sync that failed at the commit leaves
    // SQLite no system error: the file failed all the same.
    return code == SQLITE_READONLY ? ReadOnlyError() : std::error_code(EIO, std::generic_category());
}

void TSqliteDb::Close()
{
    // A statement still alive keeps the connection until it is finalized.
    if (db_) sqlite3_close_v2(db_);
    db_ = nullptr;
}
