#pragma once

#include "core/data/SqlValue.h"
#include "core/data/Statement.h"

#include <functional>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <vector>

namespace tavlo::data {

// How a member type is stored: its column type and its reading from a result column.
template <typename T> struct SqlTraits;

template <> struct SqlTraits<std::int32_t> {
    static constexpr const char* kType = "INTEGER NOT NULL DEFAULT 0";
    static std::int32_t Read(const Statement& s, int i)
    {
        return static_cast<std::int32_t>(s.GetInt64(i));
    }
    static void Bind(Statement& s, int i, std::int32_t value) { s.BindInt64(i, value); }
};
template <> struct SqlTraits<std::int64_t> {
    static constexpr const char* kType = "INTEGER NOT NULL DEFAULT 0";
    static std::int64_t Read(const Statement& s, int i) { return s.GetInt64(i); }
    static void Bind(Statement& s, int i, std::int64_t value) { s.BindInt64(i, value); }
};
template <> struct SqlTraits<bool> {
    static constexpr const char* kType = "INTEGER NOT NULL DEFAULT 0";
    static bool Read(const Statement& s, int i) { return s.GetInt64(i) != 0; }
    static void Bind(Statement& s, int i, bool value) { s.BindInt64(i, value ? 1 : 0); }
};
template <> struct SqlTraits<double> {
    static constexpr const char* kType = "REAL NOT NULL DEFAULT 0";
    static double Read(const Statement& s, int i) { return s.GetDouble(i); }
    static void Bind(Statement& s, int i, double value) { s.BindDouble(i, value); }
};
template <> struct SqlTraits<std::string> {
    static constexpr const char* kType = "TEXT NOT NULL DEFAULT ''";
    static std::string Read(const Statement& s, int i) { return s.GetText(i); }
    // The member itself is bound, not a copy; it outlives the statement's run.
    static void Bind(Statement& s, int i, const std::string& value) { s.BindText(i, value); }
};
template <> struct SqlTraits<base::Guid> {
    static constexpr const char* kType = "TEXT NOT NULL";
    // Throws std::invalid_argument naming the text when a stored key is no GUID.
    static base::Guid Read(const Statement& s, int i)
    {
        return s.IsNull(i) ? base::Guid() : base::Guid::Parse(s.GetTextView(i));
    }
    static void Bind(Statement& s, int i, const base::Guid& value)
    {
        s.BindCopiedText(i, value.ToString());
    }
};
template <> struct SqlTraits<base::DateTime> {
    static constexpr const char* kType = "INTEGER NOT NULL DEFAULT 0";
    static base::DateTime Read(const Statement& s, int i)
    {
        return base::DateTime(s.GetInt64(i), base::DateTimeKind::Utc);
    }
    static void Bind(Statement& s, int i, const base::DateTime& value)
    {
        s.BindInt64(i, value.ToUniversalTime().Ticks());
    }
};
template <typename T> struct SqlTraits<std::optional<T>> {
    static constexpr bool kText = std::is_same_v<T, std::string> || std::is_same_v<T, base::Guid>;
    static constexpr const char* kType =
        kText ? "TEXT" : (std::is_same_v<T, double> ? "REAL" : "INTEGER");
    static std::optional<T> Read(const Statement& s, int i)
    {
        if (s.IsNull(i))
            return std::nullopt;
        return SqlTraits<T>::Read(s, i);
    }
    static void Bind(Statement& s, int i, const std::optional<T>& value)
    {
        if (value)
            SqlTraits<T>::Bind(s, i, *value);
        else
            s.BindNull(i);
    }
};

// One column of an entity's table: its name, declared type and the member it holds.
template <typename E> struct ColumnDef {
    std::string Name;
    std::string Type;
    std::function<SqlValue(const E&)> Get;
    std::function<void(E&, const Statement&, int)> Set;
    // Binds the member straight to an argument place, the way Get's value would be bound.
    std::function<void(const E&, Statement&, int)> Bind;
};

template <typename E, typename T> ColumnDef<E> Column(std::string name, T E::*member)
{
    return ColumnDef<E>{std::move(name), SqlTraits<T>::kType,
                        [member](const E& entity) { return ToSqlValue(entity.*member); },
                        [member](E& entity, const Statement& s, int i) {
                            entity.*member = SqlTraits<T>::Read(s, i);
                        },
                        [member](const E& entity, Statement& s, int i) {
                            SqlTraits<T>::Bind(s, i, entity.*member);
                        }};
}

// An entity's table: the metadata that table creation, row writes and row reads work from.
template <typename E> struct TableDef {
    std::string Name;
    std::vector<ColumnDef<E>> Columns;
    // Empty for a keyless table; otherwise the first column.
    std::string KeyColumn;
    // Each entry is one index: a column list such as "OwnerKey, Position", optionally followed
    // by " WHERE <condition>" for an index of the rows that meet it only (a partial index, which
    // costs the other rows' writes nothing).
    std::vector<std::string> Indexes;
    // Table constraints such as "FOREIGN KEY (...) REFERENCES ...".
    std::vector<std::string> Constraints;

    const ColumnDef<E>* Find(std::string_view name) const
    {
        for (const auto& column : Columns)
            if (column.Name == name)
                return &column;
        return nullptr;
    }
    // Throws std::invalid_argument naming the column when the table has no such column.
    const ColumnDef<E>& Require(std::string_view name) const
    {
        if (const auto* column = Find(name))
            return *column;
        throw std::invalid_argument("table " + Name + " has no column '" + std::string(name) + "'");
    }
};

} // namespace tavlo::data
