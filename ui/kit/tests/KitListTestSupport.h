/*
 * Provides row view models and a command for list tests. The rows keep track of loading and can be
 * made to throw; the command notes the titles of the rows it ran with and can refuse all
 * parameters or one title. MakeRows builds numbered rows whose titles then identify them in the
 * command's record.
 */
#pragma once

#include "platform/mvvm/ICommand.h"
#include "ui/kit/lists/LoadableEntity.h"

#include <any>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace tavlo::kit::testing {

// A row view model that loads while shown; it can be told to fail.
class LoadableRow : public LoadableEntity {
public:
    explicit LoadableRow(std::string title) : title(std::move(title)) {}
    void Load() override
    {
        // Counted before the throw, so failed attempts are included while `loading` keeps its old
        // value.
        ++loads;
        if (fails)
            throw std::runtime_error("picture unavailable");
        loading = true;
    }
    void StopLoading() override
    {
        if (fails)
            throw std::runtime_error("picture unavailable");
        loading = false;
    }
    std::string title;
    bool loading = false;
    bool fails = false;
    int loads = 0;
};

using Row = std::shared_ptr<LoadableRow>;

// A command that records the items it ran with; `refuse` makes CanExecute answer false.
class RecordingCommand : public mvvm::ICommand {
public:
    bool CanExecute(const std::any& parameter) const override
    {
        if (refuse)
            return false;
        // The pointer form of any_cast gives null for another type instead of throwing. The type
        // must match exactly: a shared pointer to the base class does not count as a Row.
        const auto* row = std::any_cast<Row>(&parameter);
        return !refuseTitle.empty() && row ? (*row)->title != refuseTitle : true;
    }
    // Does not ask CanExecute, so a caller that skips that check is revealed by an entry here.
    void Execute(const std::any& parameter) override
    {
        if (const auto* row = std::any_cast<Row>(&parameter))
            executedWith.push_back((*row)->title);
        else
            executedWith.push_back(parameter.has_value() ? "(other)" : "(none)");
    }
    bool refuse = false;
    std::string refuseTitle;
    std::vector<std::string> executedWith;
};

// MakeRows(2) gives "row 0" and "row 1". The count must not be negative, since the cast would turn
// it into a huge size.
inline std::vector<Row> MakeRows(int count, const std::string& prefix = "row ")
{
    std::vector<Row> rows;
    rows.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        rows.push_back(std::make_shared<LoadableRow>(prefix + std::to_string(i)));
    return rows;
}

} // namespace tavlo::kit::testing
