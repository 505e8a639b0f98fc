/*
 * Creates rows, stores their marks and describes how to open them, with the row's model as the
 * state that all of this reads or replaces.
 */
#include "core/viewmodels/content/ContentRows.h"

#include "core/models/ChannelModelFields.h"

namespace tavlo::viewmodels {

ContentRows::Row ContentRows::RowFor(di::ServiceProvider& rows, models::ChannelModel model)
{
    auto row = rows.TryResolve<ProgressItemViewModel>();
    if (row)
        row->SetModel(std::make_shared<models::ChannelModel>(std::move(model)));
    return row;
}

async::Task<void> ContentRows::SetMarkAsync(std::shared_ptr<ChannelDataService> channels,
                                            std::shared_ptr<BaseEntityItemViewModel> row,
                                            bool marked)
{
    if (!row || !row->Model())
        co_return;
    // The mark is changed on a copy, so if the save throws, the row still shows its old model and
    // mark.
    auto model = *row->Model();
    models::IsMarked(model) = marked;
    auto stored = co_await channels->SaveAsync(std::move(model), async::CancellationToken(), true);
    row->SetModel(std::make_shared<models::ChannelModel>(std::move(stored)));
}

OpenRequest ContentRows::OpenRequestFor(const ProgressItemViewModel& row, ScreenParameter section)
{
    OpenRequest request;
    request.Parameter = std::move(section);
    if (row.Model()) {
        request.Model = *row.Model();
        // The address comes from the row's own model object, not from the copy just placed in the
        // request.
        request.Address = OpenRequest::AddressOf(row.Model().get());
    }
    return request;
}

} // namespace tavlo::viewmodels
