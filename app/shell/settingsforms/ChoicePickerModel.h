#pragma once

#include "platform/base/Event.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/ObservableCollection.h"
#include "platform/ui/controls/PickerView.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tavlo::shell {

// Feeds a picker from a view model's list of choices: one row per value, titled by `title`, and
// reports the value the user picks. The picker shows the rows again whenever the list changes.
// Main thread only.
template <typename T>
class ChoicePickerModel : public ui::PickerViewDataSource, public ui::PickerViewDelegate {
public:
    using Title = std::function<std::string(const T&)>;

    ChoicePickerModel(std::shared_ptr<ui::PickerView> picker, Title title)
        : picker_(std::move(picker)), title_(std::move(title))
    {}

    // Shows `items`; the picker follows their changes.
    void SetItems(std::shared_ptr<mvvm::ObservableCollection<T>> items)
    {
        items_ = std::move(items);
        subscription_ = {};
        if (items_)
            subscription_ = items_->CollectionChanged().Subscribe([this](const auto&) {
                if (picker_)
                    picker_->reloadAllComponents();
            });
        if (picker_)
            picker_->reloadAllComponents();
    }
    // Moves the picker to `value` without reporting it.
    void SetSelectedItem(const std::optional<T>& value)
    {
        if (!items_ || !value || !picker_)
            return;
        for (std::size_t i = 0; i < items_->Count(); ++i)
            if ((*items_)[i] == *value)
                picker_->selectRow(int(i), 0);
    }
    std::optional<T> ItemAt(int row) const
    {
        if (!items_ || row < 0 || std::size_t(row) >= items_->Count())
            return std::nullopt;
        return (*items_)[std::size_t(row)];
    }

    // Raised with the value of the row the user picked.
    base::Event<T> SelectionChanged;

    int numberOfComponents(ui::PickerView&) override { return 1; }
    int numberOfRows(ui::PickerView&, int) override { return items_ ? int(items_->Count()) : 0; }
    std::string titleForRow(ui::PickerView&, int row, int) override
    {
        const auto item = ItemAt(row);
        return item ? title_(*item) : std::string();
    }
    void didSelectRow(ui::PickerView&, int row, int) override
    {
        if (const auto item = ItemAt(row))
            SelectionChanged.Raise(*item);
    }

private:
    std::shared_ptr<ui::PickerView> picker_;
    Title title_;
    std::shared_ptr<mvvm::ObservableCollection<T>> items_;
    base::Subscription subscription_;
};

} // namespace tavlo::shell
