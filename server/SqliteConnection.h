#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace bumpfall::server {

// One SQLite connection with its prepared statements cached by SQL text. Not thread-safe.
class SqliteConnection {
public:
    class Statement {
    public:
        explicit Statement(sqlite3_stmt* stmt) : stmt_(stmt) {}
        ~Statement();
        Statement(const Statement&) = delete;
        Statement& operator=(const Statement&) = delete;

        Statement& Bind(int index, const std::string& value);
        Statement& Bind(int index, int64_t value);
        Statement& Bind(int index, double value);
        Statement& Bind(int index, const std::optional<std::string>& value);
        Statement& Bind(int index, const std::optional<int32_t>& value);
        Statement& Bind(int index, const std::optional<double>& value);
        Statement& BindNull(int index);

        void Reset();
        bool Step();  // true while a row is available
        void Run();   // steps to the end
        int ColumnCount() const;
        bool IsNull(int column) const;
        std::string Text(int column) const;
        int64_t Int(int column) const;
        double Real(int column) const;

    private:
        sqlite3_stmt* stmt_;
    };

    // `cacheKiB`: the page cache of this connection.
    SqliteConnection(const std::string& path, const std::string& sync, int cacheKiB);
    ~SqliteConnection();
    SqliteConnection(const SqliteConnection&) = delete;
    SqliteConnection& operator=(const SqliteConnection&) = delete;

    void Exec(const std::string& sql);
    // A cached statement, reset when the handle goes, so that no read snapshot outlives its use.
    class Handle {
    public:
        explicit Handle(Statement& statement) : statement_(&statement) {}
        ~Handle() { statement_->Reset(); }
        Handle(const Handle&) = delete;
        Handle& operator=(const Handle&) = delete;
        Statement* operator->() const { return statement_; }
        Statement& operator*() const { return *statement_; }

    private:
        Statement* statement_;
    };
    Handle Prepare(const std::string& sql);
    int64_t Changes() const;

private:
    sqlite3* db_ = nullptr;
    std::map<std::string, std::unique_ptr<Statement>> statements_;
};

}  // namespace bumpfall::server
