#pragma once
// Reading an SQLite database in tests, with a connection of its own.
#include <sqlite3.h>

#include <string>
#include <vector>

// Rows of a query as "a|b" lines, read with a connection of its own.
inline std::vector<std::string> Query(const std::string& dbPath, const std::string& sql)
{
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    sqlite3_open_v2(dbPath.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.c_str(), -1, &st, nullptr) == SQLITE_OK) {
        while (sqlite3_step(st) == SQLITE_ROW) {
            std::string row;
            for (int c = 0; c < sqlite3_column_count(st); ++c) {
                if (c) row += "|";
                const auto* t = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                row += t ? std::string(t, static_cast<size_t>(sqlite3_column_bytes(st, c))) : "NULL";
            }
            rows.push_back(row);
        }
    }
    sqlite3_finalize(st);
    sqlite3_close(db);
    return rows;
}
