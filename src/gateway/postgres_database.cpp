#include "gateway/postgres_database.h"

#include <libpq-fe.h>

namespace tavoli::gateway {
namespace {

class PostgresDatabase : public Database {
 public:
  explicit PostgresDatabase(PGconn* conn) : conn_(conn) {}
  ~PostgresDatabase() override { PQfinish(conn_); }

  DatabaseKind kind() const override { return DatabaseKind::kPostgres; }

  bool Exec(std::string_view sql, const std::vector<SqlValue>& params,
            std::vector<SqlRow>* rows) override {
    if (rows) rows->clear();
    const std::string text(sql);
    std::vector<const char*> values;
    values.reserve(params.size());
    for (const SqlValue& p : params) values.push_back(p ? p->c_str() : nullptr);
    PGresult* result = PQexecParams(conn_, text.c_str(), static_cast<int>(values.size()), nullptr,
                                    values.data(), nullptr, nullptr, 0);
    const ExecStatusType status = PQresultStatus(result);
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) {
      error_ = PQerrorMessage(conn_);
      while (!error_.empty() && (error_.back() == '\n' || error_.back() == ' ')) error_.pop_back();
      PQclear(result);
      return false;
    }
    if (rows) {
      const int count = PQntuples(result);
      const int columns = PQnfields(result);
      for (int r = 0; r < count; ++r) {
        SqlRow row;
        for (int c = 0; c < columns; ++c) {
          if (PQgetisnull(result, r, c)) {
            row.emplace_back(std::nullopt);
          } else {
            row.emplace_back(std::string(PQgetvalue(result, r, c),
                                         static_cast<std::size_t>(PQgetlength(result, r, c))));
          }
        }
        rows->push_back(std::move(row));
      }
    }
    PQclear(result);
    return true;
  }

  bool Begin() override { return Exec("BEGIN", {}, nullptr); }
  bool Commit() override { return Exec("COMMIT", {}, nullptr); }
  void Rollback() override {
    if (PQtransactionStatus(conn_) != PQTRANS_IDLE) Exec("ROLLBACK", {}, nullptr);
  }
  const std::string& error() const override { return error_; }
  bool Healthy() override {
    if (PQstatus(conn_) == CONNECTION_OK) return true;
    PQreset(conn_);
    return PQstatus(conn_) == CONNECTION_OK;
  }

 private:
  PGconn* conn_;
  std::string error_;
};

}  // namespace

std::unique_ptr<Database> OpenPostgres(const std::string& connection, std::string* error) {
  PGconn* conn = PQconnectdb(connection.c_str());
  if (PQstatus(conn) != CONNECTION_OK) {
    *error = PQerrorMessage(conn);
    while (!error->empty() && error->back() == '\n') error->pop_back();
    PQfinish(conn);
    return nullptr;
  }
  std::unique_ptr<Database> database = std::make_unique<PostgresDatabase>(conn);
  // Warnings of CREATE ... IF NOT EXISTS are not for the journal.
  database->Exec("SET client_min_messages = warning");
  return database;
}

}  // namespace tavoli::gateway
