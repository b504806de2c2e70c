#include <sqlite3.h>

#include <cerrno>
#include <charconv>
#include <string>
#include <unordered_map>

#include "gateway/database.h"
#include "gateway/postgres_database.h"

namespace tavoli::gateway {
namespace {

// How long a writer waits for another one (the service and tavolictl share the file).
constexpr int kBusyTimeoutMs = 10000;
// More different statements than the service has: a caller that builds them as it goes
// cannot make the cache grow without bound.
constexpr std::size_t kMostPrepared = 200;

class SqliteDatabase : public Database {
 public:
  explicit SqliteDatabase(sqlite3* db) : db_(db) {}
  ~SqliteDatabase() override {
    for (auto& [text, stmt] : prepared_) sqlite3_finalize(stmt);
    sqlite3_close_v2(db_);
  }

  DatabaseKind kind() const override { return DatabaseKind::kSqlite; }

  bool Exec(std::string_view sql, const std::vector<SqlValue>& params,
            std::vector<SqlRow>* rows) override {
    if (rows) rows->clear();
    // $1 is PostgreSQL's spelling of the first parameter; ?1 is SQLite's.
    std::string text(sql);
    for (char& c : text) {
      if (c == '$') c = '?';
    }
    sqlite3_stmt* stmt = Prepared(text);
    if (stmt == nullptr) return Fail();
    // Ready for the next use whatever happens below.
    struct Reset {
      sqlite3_stmt* stmt;
      ~Reset() {
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
      }
    } reset{stmt};
    for (std::size_t i = 0; i < params.size(); ++i) {
      const int at = static_cast<int>(i + 1);
      const int rc = params[i]
                         ? sqlite3_bind_text(stmt, at, params[i]->data(),
                                             static_cast<int>(params[i]->size()), SQLITE_TRANSIENT)
                         : sqlite3_bind_null(stmt, at);
      if (rc != SQLITE_OK) return Fail();
    }
    for (;;) {
      const int rc = sqlite3_step(stmt);
      if (rc == SQLITE_DONE) break;
      if (rc != SQLITE_ROW) return Fail();
      if (!rows) continue;
      SqlRow row;
      const int columns = sqlite3_column_count(stmt);
      for (int c = 0; c < columns; ++c) {
        if (sqlite3_column_type(stmt, c) == SQLITE_NULL) {
          row.emplace_back(std::nullopt);
        } else {
          const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
          row.emplace_back(
              std::string(bytes, static_cast<std::size_t>(sqlite3_column_bytes(stmt, c))));
        }
      }
      rows->push_back(std::move(row));
    }
    return true;
  }

  bool Begin() override { return Exec("BEGIN IMMEDIATE", {}, nullptr); }
  bool Commit() override { return Exec("COMMIT", {}, nullptr); }
  void Rollback() override {
    if (!sqlite3_get_autocommit(db_)) Exec("ROLLBACK", {}, nullptr);
  }
  const std::string& error() const override { return error_; }
  bool Healthy() override { return true; }

 private:
  bool Fail() {
    error_ = sqlite3_errmsg(db_);
    return false;
  }

  // The statements are a fixed few, used over and over: each is compiled once and kept
  // (SQLite compiles it again by itself after a change of the schema).
  sqlite3_stmt* Prepared(const std::string& text) {
    if (const auto it = prepared_.find(text); it != prepared_.end()) return it->second;
    sqlite3_stmt* stmt = nullptr;
    if (sqlite3_prepare_v2(db_, text.c_str(), static_cast<int>(text.size()), &stmt, nullptr) !=
            SQLITE_OK ||
        stmt == nullptr) {
      sqlite3_finalize(stmt);
      return nullptr;
    }
    if (prepared_.size() >= kMostPrepared) {
      for (auto& [old_text, old] : prepared_) sqlite3_finalize(old);
      prepared_.clear();
    }
    prepared_.emplace(text, stmt);
    return stmt;
  }

  sqlite3* db_;
  std::string error_;
  std::unordered_map<std::string, sqlite3_stmt*> prepared_;
};

}  // namespace

std::unique_ptr<Database> OpenDatabase(const DatabaseTarget& target, std::string* error) {
  if (!target.postgres.empty()) return OpenPostgres(target.postgres, error);
  sqlite3* db = nullptr;
  const int rc =
      sqlite3_open_v2(target.sqlite_path.c_str(), &db,
                      SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr);
  if (rc != SQLITE_OK) {
    *error = target.sqlite_path + ": " + (db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    sqlite3_close_v2(db);
    return nullptr;
  }
  sqlite3_busy_timeout(db, kBusyTimeoutMs);
  std::unique_ptr<Database> database = std::make_unique<SqliteDatabase>(db);
  // WAL lets tavolictl read while the service writes. FULL syncs every commit: a received
  // message is deleted from the phone right after its commit, so a commit that a power cut
  // could still take back would lose it.
  std::vector<SqlRow> rows;
  if (!database->Exec("PRAGMA journal_mode=WAL", {}, &rows) ||
      !database->Exec("PRAGMA synchronous=FULL") || !database->Exec("PRAGMA foreign_keys=ON")) {
    *error = target.sqlite_path + ": " + database->error();
    return nullptr;
  }
  return database;
}

long long SqlNumber(const SqlRow& row, std::size_t i, long long fallback) {
  if (i >= row.size() || !row[i]) return fallback;
  long long value = 0;
  const std::string& text = *row[i];
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return fallback;
  return value;
}

std::string SqlText(const SqlRow& row, std::size_t i) {
  return i < row.size() && row[i] ? *row[i] : std::string();
}

}  // namespace tavoli::gateway
