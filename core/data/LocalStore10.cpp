/*
 * Finds the link row of a channel model by turning the model's key into its reference text and
 * matching the Text column against it.
 */
#include "core/data/LocalStore10.h"

#include "core/models/CompositeReference.h"

namespace tavlo::data {

std::optional<std::string> LocalStore10::LinkTextOf(const std::optional<base::Guid>& modelId)
{
    if (!modelId)
        return std::nullopt;
    return models::CompositeReference::CreateIdentifierReference("ChannelModel", *modelId);
}

async::Task<std::optional<models::LinkModel>>
LocalStore10::FindLinkForAsync(std::optional<base::Guid> modelId)
{
    // A missing key does not end the search: the query still runs, with an empty optional to
    // compare.
    const auto text = LinkTextOf(modelId);
    auto query = [text](Connection& connection) {
        return TableQuery<StoredLinkRecord>(connection).WhereEqual("Text", text).FirstOrNone();
    };
    auto result = co_await FirstAsync(std::move(query));
    co_return result;
}

} // namespace tavlo::data
