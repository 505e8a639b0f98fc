#pragma once

#include "platform/ui/lists/TableView.h"
#include "platform/ui/lists/TableViewCell.h"
#include "platform/ui/lists/TableViewDataSource.h"
#include "platform/ui/lists/TableViewDelegate.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::catalogue {

// A one-section list of values with a checkmark on the chosen ones, as the playlist chooser
// and the reload settings show it. A tap deselects the row at once, hands the value to `onTap`
// and reloads the list so every row shows its checkmark afresh. Rows are transparent over
// whatever the table lies on.
template <typename T>
class CheckmarkTableSource : public ui::TableViewDataSource, public ui::TableViewDelegate {
public:
    static constexpr const char* kCellIdentifier = "CheckmarkRow";
    static constexpr ui::Color kHighlight = ui::Color::white(1, 0.12);

    std::function<std::vector<T>()> items;
    std::function<std::string(const T&)> title;
    std::function<bool(const T&)> isChecked;
    std::function<void(const T&)> onTap;
    ui::Color textColor = ui::Color::white();
    std::optional<ui::Color> checkColor;

    static std::shared_ptr<CheckmarkTableSource> Attach(ui::TableView& table)
    {
        auto source = std::make_shared<CheckmarkTableSource>();
        table.registerCell<ui::TableViewCell>(kCellIdentifier);
        table.setDataSource(source);
        table.setDelegate(source);
        source->table_ = &table;
        return source;
    }
    void Reload()
    {
        if (table_)
            table_->reloadData();
    }

    int numberOfRowsInSection(ui::TableView&, int) override
    {
        return items ? int(items().size()) : 0;
    }
    std::shared_ptr<ui::TableViewCell> cellForRow(ui::TableView& table,
                                                  ui::IndexPath indexPath) override
    {
        auto cell = table.dequeueReusableCell(kCellIdentifier, indexPath);
        const auto values = items();
        const T& value = values.at(std::size_t(indexPath.row));
        cell->textLabel().setText(title(value));
        cell->textLabel().setTextColor(textColor);
        cell->setBackgroundColor(ui::Color::clear());
        // The row a tap leaves focused stays highlighted; a faint light tint keeps its text and
        // checkmark readable where the toolkit's light grey would hide the light text.
        cell->selectedBackgroundView().setBackgroundColor(kHighlight);
        cell->setTintColor(checkColor.value_or(textColor));
        cell->setAccessoryType(isChecked && isChecked(value)
                                   ? ui::TableViewCellAccessoryType::Checkmark
                                   : ui::TableViewCellAccessoryType::None);
        return cell;
    }
    void didSelectRow(ui::TableView& table, ui::IndexPath indexPath) override
    {
        table.deselectRow(indexPath, true);
        const auto values = items();
        if (indexPath.row < 0 || std::size_t(indexPath.row) >= values.size())
            return;
        if (onTap)
            onTap(values[std::size_t(indexPath.row)]);
        Reload();
    }

private:
    ui::TableView* table_ = nullptr;
};

} // namespace tavlo::catalogue
