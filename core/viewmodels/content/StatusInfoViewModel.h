#pragma once

#include "core/app/IStatusSource.h"
#include "core/app/texts/TextService.h"
#include "platform/mvvm/AsyncCommand.h"
#include "platform/mvvm/ViewModel.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace tavlo::viewmodels {

// The small screen that explains the application's current state: two titles and two texts,
// each a fixed lead followed by the text of the current status (when there is one). Main
// thread only.
class StatusInfoViewModel : public mvvm::ViewModel {
public:
    // Written into texts where a line break belongs.
    static constexpr std::string_view kLineBreakMarker = "\\n";
    static constexpr const char* kFirstSuffix = "FirstInfo";
    static constexpr const char* kSecondSuffix = "SecondInfo";

    StatusInfoViewModel(std::shared_ptr<base::ILoggerFactory> loggerFactory,
                        std::shared_ptr<mvvm::NavigationService> navigationService,
                        std::shared_ptr<app::IStatusSource> readiness,
                        std::shared_ptr<app::TextService> textService);

    std::string FirstTitle() const;
    std::string SecondTitle() const;
    std::string FirstText() const;
    std::string SecondText() const;
    bool HasSecondText() const { return !SecondText().empty(); }

    const std::shared_ptr<mvvm::AsyncCommand<>>& CloseCommand() const { return closeCommand_; }

    // The name of a status as its text keys start with ("Ready", ...); "Unknown" otherwise.
    static std::string StatusName(std::int32_t status);

    const mvvm::PropertyRegistry& Properties() const override;

private:
    std::string Text(const std::string& key) const;
    std::string Compose(const char* leadKey, const char* suffix) const;

    std::shared_ptr<app::IStatusSource> readiness_;
    std::shared_ptr<app::TextService> texts_;
    std::shared_ptr<mvvm::AsyncCommand<>> closeCommand_;
};

} // namespace tavlo::viewmodels
