// The PostgreSQL side of Database (libpq), for gateways that share one outbox.
#pragma once

#include <memory>
#include <string>

#include "gateway/database.h"

namespace tavoli::gateway {

// Connects with a libpq connection string; nullptr and *error when the server refuses.
std::unique_ptr<Database> OpenPostgres(const std::string& connection, std::string* error);

}  // namespace tavoli::gateway
