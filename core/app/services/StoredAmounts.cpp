/*
 * Counts the rows of four tables over the single connection RunOwnWork is given and returns them
 * as labelled pairs in a fixed order.
 */
#include "core/app/services/StoredAmounts.h"

namespace tavlo::app {

StoredAmounts::StoredAmounts(std::shared_ptr<data::DatabaseProvider> provider,
                             std::shared_ptr<data::DatabaseOptions> options,
                             std::shared_ptr<data::Mapper> mapper,
                             std::shared_ptr<base::ILoggerFactory> loggerFactory,
                             std::shared_ptr<base::Messenger> messages)
    : DelegatingDataService(std::move(provider), std::move(options), std::move(mapper),
                            std::move(loggerFactory), std::move(messages), "StoredAmounts")
{}

StoredAmountList StoredAmounts::RunOwnWork(data::Connection& connection) const
{
    // Table names come from the entities, never from outside input.
    const std::pair<const char*, std::string> tables[] = {
        {"Playlists", data::StoredRecordD::Table().Name},
        {"Entries", data::ChannelEntity::Table().Name},
        {"Programmes", data::ProgrammeEntity::Table().Name},
        {"Downloads", data::DownloadEntity::Table().Name}};
    // The labels are fixed above while the table names follow the entities, so a renamed table
    // changes the query but not the label.
    StoredAmountList counts;
    // One query per table, in the array's order; an empty table still gets its pair, with 0.
    for (const auto& [label, table] : tables)
        counts.emplace_back(label, connection.Scalar("SELECT COUNT(*) FROM " + table));
    return counts;
}

} // namespace tavlo::app
