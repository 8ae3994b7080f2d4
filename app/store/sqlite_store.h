// The raw store as a SQLite file: owner-only permissions, write-ahead log,
// and every write committed and synced before set() returns, so a process
// killed at any moment loses nothing it reported as stored.
#pragma once

#include "app/store/raw_store.h"

#include <filesystem>

struct sqlite3;
struct sqlite3_stmt;

namespace hydrova::app {

class SqliteStore final : public RawStore {
 public:
  // Creates the file (and its folder, owner-only) when missing.
  explicit SqliteStore(const std::filesystem::path& file);
  ~SqliteStore() override;
  SqliteStore(const SqliteStore&) = delete;
  SqliteStore& operator=(const SqliteStore&) = delete;

  std::optional<std::string> get(const std::string& key) override;
  void set(const std::string& key, const std::string& value) override;
  void remove(const std::string& key) override;

 private:
  [[noreturn]] void fail(const char* what) const;
  sqlite3_stmt* prepare(const char* sql);
  void step(sqlite3_stmt* statement, const char* what);

  sqlite3* db_ = nullptr;
  sqlite3_stmt* select_ = nullptr;
  sqlite3_stmt* upsert_ = nullptr;
  sqlite3_stmt* delete_ = nullptr;
};

}  // namespace hydrova::app
