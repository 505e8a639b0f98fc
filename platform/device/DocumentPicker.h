#pragma once

#include "platform/base/Event.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace tavlo::device {

class DocumentPicker;

// Shows a picker to the user: the shell's file chooser. The chooser ends the pick through
// DocumentPicker::Pick or DocumentPicker::Cancel, at once or later, on the main thread.
class IDocumentChooser {
public:
    virtual ~IDocumentChooser() = default;
    virtual void Present(std::shared_ptr<DocumentPicker> picker) = 0;
};

// A request to pick documents of some types for import. Main thread.
class DocumentPicker {
public:
    explicit DocumentPicker(std::vector<std::string> documentTypes)
        : documentTypes_(std::move(documentTypes))
    {}

    const std::vector<std::string>& DocumentTypes() const { return documentTypes_; }
    bool AllowsMultipleSelection() const { return allowsMultipleSelection_; }
    void SetAllowsMultipleSelection(bool allows) { allowsMultipleSelection_ = allows; }

    // The chooser's side. Several paths reach DocumentsPicked when multiple selection is allowed;
    // otherwise only the first path is taken and reaches DocumentPicked. Nothing is raised for
    // an empty choice or after the pick has ended.
    void Pick(std::vector<std::filesystem::path> paths);
    void Cancel();
    // The user chose, but the chooser cannot hand over what was chosen (not a file on this
    // computer, an answer it cannot read); the importer tells the user.
    void Fail();
    bool IsFinished() const { return finished_; }

    base::Event<const std::vector<std::filesystem::path>&>& DocumentsPicked() { return picked_; }
    base::Event<const std::filesystem::path&>& DocumentPicked() { return pickedOne_; }
    base::Event<>& Cancelled() { return cancelled_; }
    base::Event<>& Failed() { return failed_; }

private:
    std::vector<std::string> documentTypes_;
    bool allowsMultipleSelection_ = false;
    bool finished_ = false;
    base::Event<const std::vector<std::filesystem::path>&> picked_;
    base::Event<const std::filesystem::path&> pickedOne_;
    base::Event<> cancelled_;
    base::Event<> failed_;
};

} // namespace tavlo::device
