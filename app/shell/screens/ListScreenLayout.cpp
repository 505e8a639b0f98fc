/*
 * Builds the table and the edge constraints that list screens share.
 */
#include "app/shell/screens/ListScreenLayout.h"

#include "platform/ui/LayoutConstraint.h"

namespace tavlo::shell {

std::shared_ptr<ui::TableView> MakeSelfSizingTable()
{
    auto table = std::make_shared<ui::TableView>();
    // Without this the table's autoresizing mask would become constraints that conflict with those
    // from PinToEdges.
    table->setTranslatesAutoresizingMaskIntoConstraints(false);
    table->rowHeight = ui::TableView::kAutomaticDimension;
    table->setBackgroundColor(ui::Color::clear());
    return table;
}

// Both views need a common ancestor first: BaseSectionsViewController adds its table in loadView
// and pins it in viewDidLoad.
void PinToEdges(ui::View& view, ui::View& root)
{
    ui::LayoutConstraint::activate({
        view.topAnchor().constraintEqualTo(root.topAnchor()),
        view.bottomAnchor().constraintEqualTo(root.bottomAnchor()),
        view.trailingAnchor().constraintEqualTo(root.trailingAnchor()),
        view.leadingAnchor().constraintEqualTo(root.leadingAnchor()),
    });
}

} // namespace tavlo::shell
