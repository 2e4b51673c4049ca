#pragma once

#include <cstdint>
#include <string>

#include "store/SqliteLibrary.h"

// One prepared statement, finalized when it goes. Ok() is false when SQLite refused the text;
// every other call then does nothing (SQLite takes a null statement).
class Statement {
  public:
    Statement(sqlite3* db, const char* sql) {
        if (Sqlite()->prepare_v2(db, sql, -1, &stmt_, nullptr) != SQLITE_OK) stmt_ = nullptr;
    }
    ~Statement() { Sqlite()->finalize(stmt_); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    bool Ok() const { return stmt_ != nullptr; }
    Statement& Bind(int i, const std::string& text) {
        Sqlite()->bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& Bind(int i, int value) {
        Sqlite()->bind_int(stmt_, i, value);
        return *this;
    }
    // A text that stays as it is until the statement is reset.
    Statement& BindKept(int i, const std::string& text) {
        Sqlite()->bind_text(stmt_, i, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
        return *this;
    }
    Statement& Bind(int i, std::int64_t value) {
        Sqlite()->bind_int64(stmt_, i, value);
        return *this;
    }
    Statement& Bind(int i, double value) {
        Sqlite()->bind_double(stmt_, i, value);
        return *this;
    }
    int Step() { return Sqlite()->step(stmt_); }
    void Reset() {
        Sqlite()->reset(stmt_);
        Sqlite()->clear_bindings(stmt_);
    }
    int Int(int column) const { return Sqlite()->column_int(stmt_, column); }
    std::int64_t Int64(int column) const { return Sqlite()->column_int64(stmt_, column); }
    double Double(int column) const { return Sqlite()->column_double(stmt_, column); }
    // The column's type (SQLITE_NULL, SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT, SQLITE_BLOB).
    int Type(int column) const { return Sqlite()->column_type(stmt_, column); }
    int Columns() const { return Sqlite()->column_count(stmt_); }
    std::string ColumnName(int column) const {
        const char* name = Sqlite()->column_name(stmt_, column);
        return name ? name : "";
    }
    std::string Text(int column) const {
        const auto* text = reinterpret_cast<const char*>(Sqlite()->column_text(stmt_, column));
        return text ? std::string(text, Sqlite()->column_bytes(stmt_, column)) : std::string();
    }

  private:
    sqlite3_stmt* stmt_ = nullptr;
};
