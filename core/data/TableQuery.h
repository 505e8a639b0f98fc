/*
 * Builds a SELECT from chained calls and runs it on the connection when ToList, FirstOrNone or
 * Count is called. Where extends the condition text and the argument list together, so the nth
 * question mark meets the nth argument.
 */
#pragma once

#include "core/data/Connection.h"

namespace tavlo::data {

enum class Compare { Equal, NotEqual, IsNull, IsNotNull };
enum class Order { Ascending, Descending };

// A query over one entity's table: conditions joined by AND, one ordering column. Column names
// are checked against the table; values are always bound arguments.
template <typename E> class TableQuery {
public:
    explicit TableQuery(Connection& connection) : connection_(connection) {}

    TableQuery& Where(std::string_view column, Compare compare, SqlValue value = nullptr)
    {
        // An unknown column throws here, before the query has changed. The name joined into the
        // statement is the table's own text, not the caller's.
        const auto& name = E::Table().Require(column).Name;
        where_ += where_.empty() ? " WHERE " : " AND ";
        switch (compare) {
        case Compare::Equal:
            // Comparing with an absent value matches absent values, as a null-safe equality.
            where_ += name + " IS ?";
            args_.push_back(std::move(value));
            break;
        case Compare::NotEqual:
            // Rows holding NULL also pass when the value is not NULL; a plain != would drop them.
            where_ += name + " IS NOT ?";
            args_.push_back(std::move(value));
            break;
        case Compare::IsNull:
            where_ += name + " IS NULL";
            break;
        case Compare::IsNotNull:
            where_ += name + " IS NOT NULL";
            break;
        }
        return *this;
    }
    template <typename T> TableQuery& WhereEqual(std::string_view column, const T& value)
    {
        return Where(column, Compare::Equal, ToSqlValue(value));
    }
    TableQuery& OrderBy(std::string_view column, Order order = Order::Ascending)
    {
        // Replaces an earlier ordering, so the last call wins.
        order_ = " ORDER BY " + E::Table().Require(column).Name +
                 (order == Order::Ascending ? " ASC" : " DESC");
        return *this;
    }

    std::vector<E> ToList()
    {
        return connection_.Query<E>("SELECT * FROM " + E::Table().Name + where_ + order_, args_);
    }
    std::optional<E> FirstOrNone()
    {
        // Without OrderBy, SQLite is free to choose which matching row comes first.
        return connection_.QueryFirst<E>(
            "SELECT * FROM " + E::Table().Name + where_ + order_ + " LIMIT 1", args_);
    }
    std::int64_t Count()
    {
        // The ordering is left out because it cannot change a count.
        return connection_.Scalar("SELECT COUNT(*) FROM " + E::Table().Name + where_, args_);
    }

private:
    // Held by reference: the connection must outlive the query.
    Connection& connection_;
    std::string where_;
    std::string order_;
    SqlArgs args_;
};

} // namespace tavlo::data
