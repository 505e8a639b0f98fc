#pragma once

#include "app/catalogue/library/LibraryStyle.h"
#include "app/catalogue/recents/LibraryListBindings.h"
#include "app/catalogue/recents/LibraryListKinds.h"
#include "platform/ui/controllers/ViewController.h"
#include "platform/ui/lists/CollectionView.h"
#include "ui/kit/lists/LoadableEntityCollectionViewSource.h"

#include <memory>

namespace tavlo::catalogue {

// The recent or favourite films or series: a poster grid of two or four columns by width.
// Choosing a poster opens it; the kinds that bind a third command run it on a long press.
// Main thread only.
class LibraryPosterGridViewController : public ui::ViewController {
public:
    using Item = LibraryListBindings::Item;
    using Source = kit::LoadableEntityCollectionViewSource<Item>;
    static constexpr const char* kCellIdentifier = "LibraryPoster";

    LibraryPosterGridViewController(LibraryFamily family, LibraryKind kind,
                                    LibraryListBindings bindings, LibraryStyle style);

    void loadView() override;
    void viewDidLoad() override;
    void viewWillLayoutSubviews() override;
    void viewWillTransitionToSize(ui::Size size) override;

    LibraryFamily Family() const { return family_; }
    LibraryKind Kind() const { return kind_; }
    ui::CollectionView& Collection() { return *collection_; }
    Source& ListSource() { return *source_; }

private:
    LibraryFamily family_;
    LibraryKind kind_;
    LibraryListBindings bindings_;
    LibraryStyle style_;
    std::shared_ptr<ui::CollectionView> collection_;
    std::shared_ptr<Source> source_;
};

} // namespace tavlo::catalogue
