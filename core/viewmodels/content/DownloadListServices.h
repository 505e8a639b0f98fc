#pragma once

#include "core/app/jobs/JobServices.h"
#include "core/app/texts/TextService.h"
#include "core/data/StoreAliases.h"
#include "core/viewmodels/lists/ListServices.h"
#include "platform/mvvm/IDialogService.h"

#include <memory>

namespace tavlo::viewmodels {

// What both download lists read and show through: the stored downloads, the entries they find
// by stream address, the open service, the texts and the dialogs.
struct DownloadListServices {
    std::shared_ptr<app::IDownloadListSource> Downloads;
    std::shared_ptr<data::EntryStore> Entries;
    std::shared_ptr<IOpenService> Open;
    std::shared_ptr<app::TextService> Texts;
    std::shared_ptr<mvvm::IDialogService> Dialogs;
};

} // namespace tavlo::viewmodels
