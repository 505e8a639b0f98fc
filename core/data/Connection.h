#pragma once

#include "core/data/TableDef.h"

#include <cctype>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

struct sqlite3;

namespace tavlo::data {

// One SQLite connection. Each call runs whole under the connection's own lock, so it may be used
// from any thread; compiled statements are cached per connection by their text. Calls block:
// run them on the task pool. Caller text reaches SQL only as bound arguments.
class Connection {
public:
    // Opens (creating it readable by its owner only) the database file at `path`.
    static std::shared_ptr<Connection> Open(const std::filesystem::path& path);
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    const std::filesystem::path& Path() const { return path_; }

    // Runs a statement; answers the number of rows changed.
    int Execute(std::string_view sql, const SqlArgs& args = {});
    // The integer in the first column of the first row; 0 when there is no row.
    std::int64_t Scalar(std::string_view sql, const SqlArgs& args = {});
    // Calls `onRow` for each result row.
    void ForEachRow(std::string_view sql, const SqlArgs& args,
                    const std::function<void(const Statement&)>& onRow);

    // Result rows read into entities, columns matched by name; members without a column in the
    // result keep their defaults.
    template <typename E> std::vector<E> Query(std::string_view sql, const SqlArgs& args = {})
    {
        std::vector<E> rows;
        std::vector<int> columns;
        ForEachRow(sql, args, [&](const Statement& s) {
            if (columns.empty())
                columns = MatchColumns<E>(s);
            rows.push_back(ReadRow<E>(s, columns));
        });
        return rows;
    }
    template <typename E>
    std::optional<E> QueryFirst(std::string_view sql, const SqlArgs& args = {})
    {
        auto rows = Query<E>(sql, args);
        if (rows.empty())
            return std::nullopt;
        return std::move(rows.front());
    }

    // Creates the entity's table and its indexes when missing; existing rows stay.
    template <typename E> void CreateTable()
    {
        const auto& table = E::Table();
        std::string sql = "CREATE TABLE IF NOT EXISTS " + table.Name + " (";
        for (std::size_t i = 0; i < table.Columns.size(); ++i) {
            const auto& column = table.Columns[i];
            if (i > 0)
                sql += ", ";
            sql += column.Name + " " + column.Type;
            if (column.Name == table.KeyColumn)
                sql += " PRIMARY KEY";
        }
        for (const auto& constraint : table.Constraints)
            sql += ", " + constraint;
        sql += ")";
        std::lock_guard lock(mutex_);
        Execute(sql);
        for (const auto& index : table.Indexes) {
            const auto condition = index.find(" WHERE ");
            const auto columns = index.substr(0, condition);
            std::string name = "IX_" + table.Name + "_" + index;
            for (auto& c : name)
                if (!std::isalnum(static_cast<unsigned char>(c)))
                    c = '_';
            Execute("CREATE INDEX IF NOT EXISTS " + name + " ON " + table.Name + " (" + columns +
                    ")" + (condition == std::string::npos ? "" : index.substr(condition)));
        }
    }

    enum class RowWrite { Insert, Upsert };

    // An entity whose table has dependants of its new rows (a full-text index) names, through
    // a static AfterInserts(), a statement that brings them up to date: run once per
    // transaction before it commits instead of once per row, with the largest rowid the table
    // had before the transaction's first insert as its one argument.
    template <typename E> static constexpr bool HasAfterInserts = requires { E::AfterInserts(); };

    // Writes rows through one compiled statement, each member bound in place (no copy of its
    // text); `Upsert` replaces the row of the same key. Answers the rows changed. Run many rows
    // inside RunInTransaction: a failing row throws and leaves the rows before it written.
    template <typename E> int WriteRows(std::span<const E> rows, RowWrite mode)
    {
        static const std::string insertSql = InsertSql<E>(false);
        static const std::string upsertSql = InsertSql<E>(true);
        const auto& table = E::Table();
        const auto& columns = table.Columns;
        std::lock_guard lock(mutex_);
        if constexpr (HasAfterInserts<E>) {
            // Rows and what depends on them are written in one transaction.
            if (!InTransaction())
                return RunInTransaction([&] { return WriteRows(rows, mode); });
            NoteInserts(table.Name, E::AfterInserts());
        }
        int changed = 0;
        {
            auto statement = Take(mode == RowWrite::Insert ? insertSql : upsertSql);
            for (const auto& row : rows) {
                for (std::size_t i = 0; i < columns.size(); ++i)
                    columns[i].Bind(row, *statement, static_cast<int>(i + 1));
                changed += statement->Execute();
                statement->Reset();
            }
        }
        return changed;
    }

    // Runs a statement that adds rows to E's table from other rows (an INSERT ... SELECT),
    // keeping what depends on the new rows in step as WriteRows does. Run it inside
    // RunInTransaction. Answers the rows changed.
    template <typename E> int ExecuteInserts(std::string_view sql, const SqlArgs& args = {})
    {
        std::lock_guard lock(mutex_);
        NoteInsertsFromOthers<E>();
        return Execute(sql, args);
    }

    // As ExecuteInserts, for a statement that answers rows (its RETURNING clause): calls
    // `onRow` for each.
    template <typename E>
    void ForEachInserted(std::string_view sql, const SqlArgs& args,
                         const std::function<void(const Statement&)>& onRow)
    {
        std::lock_guard lock(mutex_);
        NoteInsertsFromOthers<E>();
        ForEachRow(sql, args, onRow);
    }

    template <typename E> int Insert(const E& entity)
    {
        return WriteRows(std::span<const E>(&entity, 1), RowWrite::Insert);
    }
    // Inserts the row, or replaces the row of the same key.
    template <typename E> int Upsert(const E& entity)
    {
        return WriteRows(std::span<const E>(&entity, 1), RowWrite::Upsert);
    }
    template <typename E> int Update(const E& entity)
    {
        const auto& table = E::Table();
        std::string sql = "UPDATE " + table.Name + " SET ";
        SqlArgs args;
        for (const auto& column : table.Columns) {
            if (column.Name == table.KeyColumn)
                continue;
            if (!args.empty())
                sql += ", ";
            sql += column.Name + " = ?";
            args.push_back(column.Get(entity));
        }
        sql += " WHERE " + table.KeyColumn + " = ?";
        args.push_back(ToSqlValue(entity.Id));
        return Execute(sql, args);
    }
    template <typename E> int DeleteByKey(const base::Guid& key)
    {
        const auto& table = E::Table();
        return Execute("DELETE FROM " + table.Name + " WHERE " + table.KeyColumn + " = ?",
                       {ToSqlValue(key)});
    }
    template <typename E> std::optional<E> Find(const base::Guid& key)
    {
        const auto& table = E::Table();
        return QueryFirst<E>("SELECT * FROM " + table.Name + " WHERE " + table.KeyColumn + " = ?",
                             {ToSqlValue(key)});
    }

    // Runs `work` inside one transaction: committed when it returns, rolled back when it throws.
    template <typename F> auto RunInTransaction(F&& work)
    {
        std::lock_guard lock(mutex_);
        Execute("BEGIN IMMEDIATE");
        try {
            if constexpr (std::is_void_v<decltype(work())>) {
                work();
                RunAfterInserts();
                Execute("COMMIT");
            } else {
                auto result = work();
                RunAfterInserts();
                Execute("COMMIT");
                return result;
            }
        } catch (...) {
            afterInserts_.clear();
            RollbackQuietly();
            throw;
        }
    }

    // Number of compiled statements kept for reuse.
    std::size_t CachedStatementCount() const;
    void Close();

private:
    explicit Connection(std::filesystem::path path);

    template <typename E> static std::vector<int> MatchColumns(const Statement& s)
    {
        std::vector<int> columns;
        for (const auto& column : E::Table().Columns)
            columns.push_back(s.ColumnIndex(column.Name));
        return columns;
    }
    template <typename E> static E ReadRow(const Statement& s, const std::vector<int>& columns)
    {
        E entity{};
        const auto& defs = E::Table().Columns;
        for (std::size_t i = 0; i < defs.size(); ++i)
            if (columns[i] >= 0)
                defs[i].Set(entity, s, columns[i]);
        return entity;
    }
    template <typename E> static std::string InsertSql(bool upsert)
    {
        const auto& table = E::Table();
        std::string names;
        std::string places;
        std::string updates;
        for (const auto& column : table.Columns) {
            if (!names.empty()) {
                names += ", ";
                places += ", ";
            }
            names += column.Name;
            places += "?";
            if (column.Name != table.KeyColumn) {
                if (!updates.empty())
                    updates += ", ";
                updates += column.Name + " = excluded." + column.Name;
            }
        }
        std::string sql = "INSERT INTO " + table.Name + " (" + names + ") VALUES (" + places + ")";
        if (upsert && !table.KeyColumn.empty())
            sql += " ON CONFLICT(" + table.KeyColumn + ") DO UPDATE SET " + updates;
        return sql;
    }

    struct CacheEntry {
        std::unique_ptr<Statement> statement;
        bool busy = false;
    };
    // A statement lent to one call: the cached one, or a fresh one while the cached one is busy.
    class Lease {
    public:
        Lease(CacheEntry* entry, std::unique_ptr<Statement> owned);
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        ~Lease();
        Statement& operator*() const { return entry_ ? *entry_->statement : *owned_; }
        Statement* operator->() const { return &**this; }

    private:
        CacheEntry* entry_;
        std::unique_ptr<Statement> owned_;
    };
    struct TextHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view text) const
        {
            return std::hash<std::string_view>()(text);
        }
    };

    Lease Take(std::string_view sql);
    void RollbackQuietly();
    bool InTransaction() const;
    // Remembers, at a table's first insert of the transaction, where its new rows will begin.
    void NoteInserts(const std::string& table, const std::string& afterInserts);
    // Runs the noted AfterInserts statements, then forgets them.
    void RunAfterInserts();

    struct PendingAfterInserts {
        std::string Statement;
        std::int64_t LastRowidBefore = 0;
    };

    std::filesystem::path path_;
    sqlite3* db_ = nullptr;
    // Before an INSERT ... SELECT into E's table: what depends on the new rows is kept in step at
    // the commit.
    template <typename E> void NoteInsertsFromOthers()
    {
        if constexpr (HasAfterInserts<E>) {
            if (!InTransaction())
                throw std::logic_error("rows of " + E::Table().Name +
                                       " are added from others only inside a transaction");
            NoteInserts(E::Table().Name, E::AfterInserts());
        }
    }

    mutable std::recursive_mutex mutex_;
    std::unordered_map<std::string, CacheEntry, TextHash, std::equal_to<>> cache_;
    // By table name.
    std::unordered_map<std::string, PendingAfterInserts> afterInserts_;
};

} // namespace tavlo::data
