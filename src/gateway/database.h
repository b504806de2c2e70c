// The SQL the gateway speaks, over either of its two databases: statements with numbered
// parameters ($1, $2, ...) whose values and results travel as text (NULL as nullopt), and
// transactions. SQLite keeps one file; PostgreSQL serves several gateways at once.
//
//   std::unique_ptr<Database> db = OpenDatabase({.sqlite_path = "/var/lib/tavoli/smsd.db"},
//   &error); std::vector<SqlRow> rows; db->Exec("SELECT id FROM outbox WHERE state = $1",
//   {"queued"}, &rows);
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tavoli::gateway {

using SqlValue = std::optional<std::string>;
using SqlRow = std::vector<SqlValue>;

enum class DatabaseKind { kSqlite, kPostgres };

class Database {
 public:
  virtual ~Database() = default;

  virtual DatabaseKind kind() const = 0;
  // Runs one statement; `rows`, when given, receives what it returns. False on any error,
  // whose text error() then gives; a failed statement inside a transaction spoils it.
  virtual bool Exec(std::string_view sql, const std::vector<SqlValue>& params = {},
                    std::vector<SqlRow>* rows = nullptr) = 0;
  // A transaction that takes the write lock at once (SQLite: BEGIN IMMEDIATE), so two
  // writers never find out half way that they collide.
  virtual bool Begin() = 0;
  virtual bool Commit() = 0;
  virtual void Rollback() = 0;
  virtual const std::string& error() const = 0;
  // Whether the connection still stands (PostgreSQL drops it when the server goes away).
  virtual bool Healthy() = 0;
};

struct DatabaseTarget {
  std::string sqlite_path;  // used when `postgres` is empty
  std::string postgres;     // a libpq connection string: "host=db dbname=sms user=smsd"
};

// Opens (and for SQLite creates, in WAL mode) the database; nullptr and *error on failure.
std::unique_ptr<Database> OpenDatabase(const DatabaseTarget& target, std::string* error);

// The value of column `i` of `row` as a number; `fallback` for NULL or text that is none.
long long SqlNumber(const SqlRow& row, std::size_t i, long long fallback = 0);
std::string SqlText(const SqlRow& row, std::size_t i);

}  // namespace tavoli::gateway
