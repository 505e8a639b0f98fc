/*
 * Lists playlists on layered blur and vibrancy views and lets a tap flip a playlist's selection.
 * The selected state lives in the tiles; the panel holds just the shared collection and reads both
 * afresh when the table reloads. SetItems, a tap and opening the panel each reload it, so a
 * playlist added while the panel is open waits for the next of these.
 */
#include "app/catalogue/playlists/PlaylistChooserView.h"

#include "platform/ui/LayoutConstraint.h"

namespace tavlo::catalogue {

PlaylistChooserView::PlaylistChooserView(std::shared_ptr<const shell::FormPalette> palette)
    : blur_(std::make_shared<ui::VisualEffectView>(ui::BlurEffect{ui::BlurStyle::ExtraDark})),
      vibrancy_(ui::VisualEffectView::withVibrancy({ui::BlurEffect{ui::BlurStyle::ExtraDark}})),
      table_(std::make_shared<ui::TableView>())
{
    setBackgroundColor(ui::Color::clear());
    blur_->setTranslatesAutoresizingMaskIntoConstraints(false);
    vibrancy_->setTranslatesAutoresizingMaskIntoConstraints(false);
    table_->setTranslatesAutoresizingMaskIntoConstraints(false);
    table_->setBackgroundColor(ui::Color::clear());
    source_ = CheckmarkTableSource<Tile>::Attach(*table_);
    // There is no collection until SetItems is called, which gives an empty list.
    source_->items = [this] { return items_ ? items_->Items() : std::vector<Tile>{}; };
    source_->title = [](const Tile& tile) { return tile->Name(); };
    source_->isChecked = [](const Tile& tile) { return tile->IsSelected(); };
    source_->onTap = [this](const Tile& tile) {
        // Flips this tile alone, so several playlists or none can be chosen. It comes before the
        // event so that handlers read the new state.
        tile->SetIsSelected(!tile->IsSelected());
        // The list reloads after this handler, so the checkmark follows at once.
        SelectionChanged.Raise();
    };
    source_->textColor = palette ? palette->TextColor : ui::Color::white();
    if (palette)
        source_->checkColor = palette->TintColor;
    layer().setBorderColor(ui::Color::white(1, 0.12));
    layer().setBorderWidth(1);

    // Content of an effect view belongs in its contentView, so the table goes into the vibrancy
    // view and that into the blur.
    vibrancy_->contentView().addSubview(table_);
    blur_->contentView().addSubview(vibrancy_);
    addSubview(blur_);
    // Without clipping, the square blur would show past the rounded corners.
    setClipsToBounds(true);
    layer().setCornerRadius(kCornerRadius);
    ui::LayoutConstraint::activate({
        blur_->topAnchor().constraintEqualTo(topAnchor()),
        blur_->bottomAnchor().constraintEqualTo(bottomAnchor()),
        blur_->trailingAnchor().constraintEqualTo(trailingAnchor()),
        blur_->leadingAnchor().constraintEqualTo(leadingAnchor()),
        vibrancy_->topAnchor().constraintEqualTo(blur_->topAnchor()),
        vibrancy_->bottomAnchor().constraintEqualTo(blur_->bottomAnchor()),
        vibrancy_->trailingAnchor().constraintEqualTo(blur_->trailingAnchor()),
        vibrancy_->leadingAnchor().constraintEqualTo(blur_->leadingAnchor()),
        table_->topAnchor().constraintEqualTo(vibrancy_->topAnchor()),
        table_->bottomAnchor().constraintEqualTo(vibrancy_->bottomAnchor()),
        table_->trailingAnchor().constraintEqualTo(vibrancy_->trailingAnchor()),
        table_->leadingAnchor().constraintEqualTo(vibrancy_->leadingAnchor()),
    });
}

void PlaylistChooserView::SetItems(std::shared_ptr<mvvm::ObservableCollection<Tile>> items)
{
    items_ = std::move(items);
    source_->Reload();
}

void PlaylistChooserView::ToggleVisibility()
{
    const bool wasHidden = isHidden();
    // Sets where the fade starts: 0 when opening, 1 when closing.
    setAlpha(wasHidden ? 0 : 1);
    if (wasHidden) {
        // Playlists added while the panel was hidden show as soon as it opens.
        source_->Reload();
        // Unhidden at alpha 0 before the fade begins, since a hidden view would not show it.
        setHidden(false);
    }
    // The completion may run after the panel is gone, so it holds a weak reference and checks it
    // first.
    std::weak_ptr<ui::View> weak = weak_from_this();
    ui::View::animate(
        kFadeDuration, [this, wasHidden] { setAlpha(wasHidden ? 1 : 0); },
        [weak, wasHidden](bool finished) {
            auto self = weak.lock();
            if (!self || !finished)
                return;
            // When closing, the panel is hidden first and its alpha then returns to 1 unseen; in
            // the other order it could flash. When opening, both values are already in place.
            self->setHidden(!wasHidden);
            self->setAlpha(1);
        });
}

} // namespace tavlo::catalogue
