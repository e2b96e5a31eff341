#pragma once

#include <SQLiteCpp/SQLiteCpp.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "support/runtime/ScopedEnvironment.h"
#include "support/runtime/TempDir.h"

namespace bm::test {

// A private storage directory in a session without a bus, so no test reaches the user's keyring, and
// plain SQL access to the file beside the code under test.
class DatabaseTest : public ::testing::Test {
  protected:
    void SetUp() override {
        _environment.set("DBUS_SESSION_BUS_ADDRESS", std::nullopt);
        _environment.set("DISPLAY", std::nullopt);
        _environment.set("XDG_RUNTIME_DIR", _temp.path().string());
        std::filesystem::create_directory(storage());
        std::filesystem::permissions(storage(), std::filesystem::perms::owner_all);
    }

    std::filesystem::path storage() const { return _temp.path() / "storage"; }
    std::filesystem::path databaseFile() const { return storage() / "local.db"; }

    SQLite::Database raw() { return SQLite::Database(databaseFile().string(), SQLite::OPEN_READWRITE); }

    // The first column of the first row, as text; "<none>" without a row.
    std::string query(const std::string& sql) {
        SQLite::Database db = raw();
        SQLite::Statement statement(db, sql);
        return statement.executeStep() ? statement.getColumn(0).getString() : "<none>";
    }

    // Every table's definition and rows, to see whether anything changed.
    std::string dump() {
        SQLite::Database db = raw();
        std::string out;
        SQLite::Statement tables(db,
                                 "SELECT name, sql FROM sqlite_master WHERE type = 'table' ORDER BY name");
        while (tables.executeStep()) {
            std::string name = tables.getColumn(0).getString();
            out += tables.getColumn(1).getString() + "\n";
            SQLite::Statement rows(db, "SELECT * FROM \"" + name + "\" ORDER BY 1, 2");
            while (rows.executeStep()) {
                for (int i = 0; i < rows.getColumnCount(); ++i)
                    out += rows.getColumn(i).getString() + "|";
                out += "\n";
            }
        }
        return out;
    }

  private:
    TempDir _temp;
    ScopedEnvironment _environment;
};

}  // namespace bm::test
