/*
 * Drives a form from creation to first display, with derived classes filling in two steps.
 * loadView makes the root, the bar buttons and the rows; viewDidLoad lays the rows out and then
 * lets the derived class bind to them. Edit subscriptions are kept here, so they last as long as
 * the controller.
 */
#include "app/catalogue/forms/PlaylistFormViewController.h"

#include <utility>

namespace tavlo::catalogue {

PlaylistFormViewController::PlaylistFormViewController(shell::FormServices services, Title title,
                                                       std::shared_ptr<mvvm::ICommand> close,
                                                       std::shared_ptr<mvvm::ICommand> submit)
    : services_(std::move(services)), title_(std::move(title)), close_(std::move(close)),
      submit_(std::move(submit))
{}

void PlaylistFormViewController::loadView()
{
    auto root = std::make_shared<ui::View>();
    root->setBackgroundColor(ui::Color::systemBackground());
    setView(root);
    buttons_ = shell::FormBarButtons::Install(navigationItem(), close_, submit_);
    setTitle(services_.Text(title_.key, title_.fallback));
    // Without a palette the rows keep the toolkit's colours; nothing else depends on it.
    rows_ = std::make_unique<shell::FormRows>(services_.palette);
    // BuildRows runs before Install, so the rows are complete when they are put into the root
    // view.
    BuildRows(*rows_);
    rows_->Install(*root);
}

void PlaylistFormViewController::viewDidLoad()
{
    ui::ViewController::viewDidLoad();
    std::vector<const shell::FormRow*> order;
    // Only rows with an input or a value label take part in the layout order.
    for (const auto& row : rows_->Rows())
        if (row.field || row.value)
            order.push_back(&row);
    ui::LayoutConstraint::activate(rows_->MakeConstraints(view(), order));
    BindRows();
}

void PlaylistFormViewController::viewDidAppear(bool animated)
{
    ui::ViewController::viewDidAppear(animated);
    // exchange returns the old flag: false the first time, which opens the keyboard, and true on
    // later appearances, which leaves the focus alone.
    if (!std::exchange(focused_, true))
        NameField().becomeFirstResponder();
}

void PlaylistFormViewController::viewDidLayoutSubviews()
{
    std::vector<const shell::FormRow*> order;
    for (const auto& row : rows_->Rows())
        order.push_back(&row);
    auto& scroll = *rows_->ScrollView();
    scroll.setContentSize({scroll.bounds().width(), shell::FormRows::ContentHeight(order)});
}

// The store function must not be empty, since it is called without a check.
void PlaylistFormViewController::CopyOnEdit(ui::TextField& field,
                                            std::function<void(std::string)> store)
{
    subscriptions_.push_back(field.textChanged.Subscribe(
        [store = std::move(store)](const std::string& text) { store(text); }));
}

} // namespace tavlo::catalogue
