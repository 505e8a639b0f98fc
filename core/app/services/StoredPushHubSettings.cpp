/*
 * Builds the hub's connection text from a preference and a key file, keeping neither between
 * calls. A missing address empties the text, while a missing key only shortens it.
 */
#include "core/app/services/StoredPushHubSettings.h"

#include "platform/base/AsciiText.h"
#include "platform/base/OwnerOnlyFiles.h"
#include "platform/base/Preferences.h"

#include <fstream>
#include <sstream>

namespace tavlo::app {

StoredPushHubSettings::StoredPushHubSettings(std::shared_ptr<base::Preferences> preferences,
                                             std::filesystem::path keyFile)
    : preferences_(std::move(preferences)), keyFile_(std::move(keyFile))
{}

std::string StoredPushHubSettings::Read(const char* key) const
{
    return std::string(base::TrimAsciiSpace(preferences_->Get(key).value_or(std::string())));
}

bool StoredPushHubSettings::IsConfigured() const
{
    // The key is not asked for, since ConnectionString has a form without one.
    return !Read(kAddressKey).empty() && !HubPath().empty();
}

std::string StoredPushHubSettings::HubPath() const
{
    return Read(kHubNameKey);
}

std::string StoredPushHubSettings::ConnectionString() const
{
    const auto address = Read(kAddressKey);
    if (address.empty())
        return {};
    std::error_code error;
    if (!std::filesystem::is_regular_file(keyFile_, error))
        return address;
    base::OwnerOnlyFiles::NarrowFile(keyFile_);
    std::ifstream file(keyFile_, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    const auto key = std::string(base::TrimAsciiSpace(text.str()));
    // A key file holding only white space counts as no key. With address A and a file of "k1" and
    // a newline, the text is "Address=A;Key=k1".
    return key.empty() ? address : "Address=" + address + ";Key=" + key;
}

} // namespace tavlo::app
