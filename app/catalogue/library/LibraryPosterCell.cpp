/*
 * Shows one poster, with a titled placeholder lying under the picture. Both views fill the same
 * margins, so hiding the picture is enough to reveal the placeholder. The constructor builds the
 * views and requests the constraint pass that pins them; Show can then be called again for another
 * item.
 */
#include "app/catalogue/library/LibraryPosterCell.h"

#include "core/models/ChannelModelFields.h"
#include "platform/ui/LayoutConstraint.h"
#include "platform/ui/LayoutGuide.h"

namespace tavlo::catalogue {

LibraryPosterCell::LibraryPosterCell()
{
    Placeholder = std::make_shared<channels::DrawnEmptyPosterView>();
    Placeholder->setTranslatesAutoresizingMaskIntoConstraints(false);
    PosterImage = std::make_shared<ui::ImageView>();
    PosterImage->setTranslatesAutoresizingMaskIntoConstraints(false);
    PosterImage->setContentMode(ui::ContentMode::ScaleAspectFill);
    // The order sets the stacking: the picture is added last and covers the placeholder.
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{Placeholder, PosterImage}) {
        view->setClipsToBounds(true);
        view->layer().setCornerRadius(6);
        contentView().addSubview(view);
    }
    setNeedsUpdateConstraints();
}

void LibraryPosterCell::Show(const viewmodels::ProgressItemViewModel* item,
                             const LibraryStyle& style)
{
    // The display title wins if it is not empty, then the model's name; a null item or one without
    // either gives an empty text.
    std::string title;
    if (item) {
        if (auto shown = item->DisplayTitle(); shown && !shown->empty())
            title = *shown;
        else if (item->Model())
            title = models::Name(*item->Model()).value_or("");
    }
    Placeholder->SetPosterText(title);
    // A null item counts as having no picture, so Picture() below is not reached for it.
    const bool hasPicture = item && item->HasPicture();
    PosterImage->setHidden(!hasPicture);
    // Before the first layout the bounds have no width, and 180 by 260 is passed instead.
    style.ShowImage(PosterImage, hasPicture ? item->Picture() : std::string(),
                    bounds().size.width > 0 ? bounds().size : ui::Size{180, 260});
}

void LibraryPosterCell::updateConstraints()
{
    ResizableOnTouchCollectionViewCell::updateConstraints();
    // Constraint passes can repeat, and without the flag each one would add the same eight
    // constraints again.
    if (constraintsCreated_)
        return;
    constraintsCreated_ = true;
    auto& guide = contentView().layoutMarginsGuide();
    std::vector<std::shared_ptr<ui::LayoutConstraint>> constraints;
    for (const auto& view :
         std::initializer_list<std::shared_ptr<ui::View>>{Placeholder, PosterImage}) {
        constraints.push_back(view->topAnchor().constraintEqualTo(guide.topAnchor()));
        constraints.push_back(view->bottomAnchor().constraintEqualTo(guide.bottomAnchor()));
        constraints.push_back(view->leadingAnchor().constraintEqualTo(guide.leadingAnchor()));
        constraints.push_back(view->trailingAnchor().constraintEqualTo(guide.trailingAnchor()));
    }
    ui::LayoutConstraint::activate(constraints);
}

} // namespace tavlo::catalogue
