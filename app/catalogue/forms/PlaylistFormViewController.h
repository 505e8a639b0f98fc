#pragma once

#include "app/shell/settingsforms/FormBarButtons.h"
#include "app/shell/settingsforms/FormRows.h"
#include "app/shell/settingsforms/FormServices.h"
#include "platform/base/Subscription.h"
#include "platform/mvvm/BindingSet.h"
#include "platform/mvvm/ICommand.h"
#include "platform/ui/controllers/ViewController.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::catalogue {

// What the five playlist forms share: Close and Done bound to the view model's commands, a
// column of caption-and-input rows, and the keyboard on the name field when the form opens. A
// form collects texts into its view model; checking and storing them is the view model's.
class PlaylistFormViewController : public ui::ViewController {
public:
    void loadView() override;
    void viewDidLoad() override;
    void viewDidLayoutSubviews() override;
    // The keyboard opens on the name field the first time the form shows.
    void viewDidAppear(bool animated) override;

    const shell::FormRows& Rows() const { return *rows_; }
    ui::TextField& NameField() { return *rows_->Rows().front().field; }
    const shell::FormBarButtons& BarButtons() const { return buttons_; }
    // What Close runs; dismissing the form's sheet runs it too.
    const std::shared_ptr<mvvm::ICommand>& CloseCommand() const { return close_; }

protected:
    struct Title {
        std::string key;
        std::string fallback;
    };
    PlaylistFormViewController(shell::FormServices services, Title title,
                               std::shared_ptr<mvvm::ICommand> close,
                               std::shared_ptr<mvvm::ICommand> submit);

    // Adds the form's rows, name first.
    virtual void BuildRows(shell::FormRows& rows) = 0;
    // Binds and attaches the editing handlers; runs once in viewDidLoad.
    virtual void BindRows() {}
    // Copies the field's text into `store` on every edit the user makes.
    void CopyOnEdit(ui::TextField& field, std::function<void(std::string)> store);
    std::string Text(const std::string& key, const std::string& fallback) const
    {
        return services_.Text(key, fallback);
    }

    shell::FormServices services_;
    std::unique_ptr<mvvm::BindingSet> bindings_;

private:
    Title title_;
    std::shared_ptr<mvvm::ICommand> close_;
    std::shared_ptr<mvvm::ICommand> submit_;
    shell::FormBarButtons buttons_;
    std::unique_ptr<shell::FormRows> rows_;
    std::vector<base::Subscription> subscriptions_;
    bool focused_ = false;
};

// The captions and placeholders every playlist form uses for the same role.
struct PlaylistFormTexts {
    static constexpr const char* kNameCaption = "Name";
    static constexpr const char* kNamePlaceholder = "Living room";
    static constexpr const char* kAddressCaption = "Address";
    static constexpr const char* kAddressPlaceholder = "https://example.com/playlist.m3u";
};

} // namespace tavlo::catalogue
