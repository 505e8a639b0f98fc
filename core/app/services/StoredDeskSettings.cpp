/*
 * Answers each setting from the preferences or, for the secret, from a file, and keeps no value
 * between calls. Texts come back trimmed and a missing one comes back empty, which is what
 * IsConfigured tests.
 */
#include "core/app/services/StoredDeskSettings.h"

#include "platform/base/AsciiText.h"
#include "platform/base/OwnerOnlyFiles.h"
#include "platform/base/Preferences.h"

#include <fstream>
#include <sstream>

namespace tavlo::app {

StoredDeskSettings::StoredDeskSettings(std::shared_ptr<base::Preferences> preferences,
                                       std::filesystem::path secretFile)
    : preferences_(std::move(preferences)), secretFile_(std::move(secretFile))
{}

std::string StoredDeskSettings::Read(const char* key) const
{
    return std::string(base::TrimAsciiSpace(preferences_->Get(key).value_or(std::string())));
}

bool StoredDeskSettings::IsConfigured() const
{
    // The secret comes last, so its file is touched only when an address and an account are there.
    return !DeskAddress().empty() && !AccountName().empty() && !AccountSecret().empty();
}

std::string StoredDeskSettings::DeskAddress() const
{
    return Read(kAddressKey);
}
std::string StoredDeskSettings::AccountName() const
{
    return Read(kAccountKey);
}
std::string StoredDeskSettings::DeskIdentifier() const
{
    return Read(kDeskKey);
}
std::string StoredDeskSettings::RequestTypeIdentifier() const
{
    return Read(kRequestTypeKey);
}
std::string StoredDeskSettings::DefaultReporter() const
{
    return Read(kReporterKey);
}

std::string StoredDeskSettings::AccountSecret() const
{
    std::error_code error;
    // With the error_code overload a missing or unreachable path gives false instead of throwing,
    // and so counts as no secret.
    if (!std::filesystem::is_regular_file(secretFile_, error))
        return {};
    base::OwnerOnlyFiles::NarrowFile(secretFile_);
    std::ifstream file(secretFile_, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return std::string(base::TrimAsciiSpace(text.str()));
}

} // namespace tavlo::app
