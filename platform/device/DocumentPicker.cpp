/*
 * Ends a pick at most once: the first accepted Pick, Cancel or Fail sets the finished flag before
 * it raises its event.
 */
#include "platform/device/DocumentPicker.h"

namespace tavlo::device {

void DocumentPicker::Pick(std::vector<std::filesystem::path> paths)
{
    if (finished_ || paths.empty())
        return;
    finished_ = true;
    // With no subscriber to the list event, only the first path is delivered.
    if (allowsMultipleSelection_ && picked_.SubscriberCount() > 0) {
        picked_.Raise(paths);
        return;
    }
    pickedOne_.Raise(paths.front());
}

void DocumentPicker::Cancel()
{
    if (finished_)
        return;
    finished_ = true;
    cancelled_.Raise();
}

void DocumentPicker::Fail()
{
    if (finished_)
        return;
    finished_ = true;
    failed_.Raise();
}

} // namespace tavlo::device
