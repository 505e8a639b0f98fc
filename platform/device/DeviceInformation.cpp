/*
 * Answers questions about the device from values set in memory, saved preferences, and the
 * system's os-release file and uname. The getters fall back in steps: the idiom comes from the
 * override, then the preference, then the tablet default, and a window size or scale not yet
 * reported is derived from that idiom. The mutex guards the override, window and scale. Bounds and
 * Scale release it before they call Idiom, which locks it again and would otherwise deadlock.
 */
#include "platform/device/DeviceInformation.h"

#include "platform/base/Guid.h"

#include <sys/utsname.h>

#include <fstream>
#include <stdexcept>

namespace tavlo::device {

namespace {

ScreenSize DefaultWindow(UserInterfaceIdiom idiom)
{
    return idiom == UserInterfaceIdiom::Phone ? ScreenSize{390, 844} : ScreenSize{1194, 834};
}

double DefaultScale(UserInterfaceIdiom idiom)
{
    return idiom == UserInterfaceIdiom::Phone ? 3.0 : 2.0;
}

// The value of `key` in an os-release file, without its quotes.
std::optional<std::string> ReadOsRelease(const std::filesystem::path& file, const std::string& key)
{
    std::ifstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        // Matching at position 0, with the equals sign, keeps a search for NAME from stopping at
        // the PRETTY_NAME line.
        if (line.rfind(key + "=", 0) != 0)
            continue;
        auto value = line.substr(key.size() + 1);
        // The size check keeps a value that is one lone quote character from serving as its own
        // closing quote. A quoted "Debian" goes from eight characters to six.
        if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
            value.back() == value.front())
            value = value.substr(1, value.size() - 2);
        if (!value.empty())
            return value;
    }
    return std::nullopt;
}

struct utsname Uname()
{
    // Zeroed first, so the fields read as empty strings if uname fails.
    struct utsname names {};
    ::uname(&names);
    return names;
}

} // namespace

DeviceInformation::DeviceInformation(std::shared_ptr<base::Preferences> preferences,
                                     std::filesystem::path osReleaseFile)
    : preferences_(std::move(preferences)), osReleaseFile_(std::move(osReleaseFile))
{
    if (!preferences_)
        throw std::invalid_argument("DeviceInformation needs preferences");
}

UserInterfaceIdiom DeviceInformation::ParseIdiom(const std::string& kind)
{
    if (kind == "phone")
        return UserInterfaceIdiom::Phone;
    if (kind == "tablet")
        return UserInterfaceIdiom::Pad;
    if (kind == "tv")
        return UserInterfaceIdiom::TV;
    throw std::invalid_argument("unknown device kind '" + kind +
                                "' (expected phone, tablet or tv)");
}

std::string DeviceInformation::IdiomName(UserInterfaceIdiom idiom)
{
    switch (idiom) {
    case UserInterfaceIdiom::Phone:
        return "phone";
    case UserInterfaceIdiom::Pad:
        return "tablet";
    case UserInterfaceIdiom::TV:
        return "tv";
    case UserInterfaceIdiom::Desktop:
        return "desktop";
    case UserInterfaceIdiom::Unspecified:
        break;
    }
    return "unspecified";
}

UserInterfaceIdiom DeviceInformation::Idiom() const
{
    {
        std::lock_guard lock(mutex_);
        if (override_)
            return *override_;
    }
    const auto kind = preferences_->Get(kDeviceKindKey);
    if (!kind)
        return UserInterfaceIdiom::Pad;
    try {
        return ParseIdiom(*kind);
    } catch (const std::invalid_argument&) {
        // A hand-edited preference must not stop the application; the default layout still works.
        return UserInterfaceIdiom::Pad;
    }
}

void DeviceInformation::SetIdiomOverride(std::optional<UserInterfaceIdiom> idiom)
{
    std::lock_guard lock(mutex_);
    override_ = idiom;
}

ScreenSize DeviceInformation::Bounds() const
{
    {
        std::lock_guard lock(mutex_);
        if (window_)
            return *window_;
    }
    return DefaultWindow(Idiom());
}

double DeviceInformation::Scale() const
{
    {
        std::lock_guard lock(mutex_);
        // Zero stands for "not reported yet"; SetWindowSize refuses it, so it cannot be a stored
        // scale.
        if (scale_ > 0)
            return scale_;
    }
    return DefaultScale(Idiom());
}

ScreenSize DeviceInformation::NativeBounds() const
{
    const auto bounds = Bounds();
    const auto scale = Scale();
    // With nothing reported, a phone gives 390 x 3 = 1170 by 844 x 3 = 2532 pixels.
    return {bounds.Width * scale, bounds.Height * scale};
}

void DeviceInformation::SetWindowSize(ScreenSize points, double scale)
{
    // Negated comparisons also refuse NaN, which a plain "<= 0" test would let through.
    if (!(points.Width > 0) || !(points.Height > 0) || !(scale > 0))
        throw std::invalid_argument("invalid window size " + std::to_string(points.Width) + "x" +
                                    std::to_string(points.Height) + " at scale " +
                                    std::to_string(scale));
    std::lock_guard lock(mutex_);
    window_ = points;
    scale_ = scale;
}

std::optional<std::string> DeviceInformation::IdentifierForVendor() const
{
    // Held across the read and the write, so two first callers on this object cannot each store a
    // different identifier.
    std::lock_guard lock(mutex_);
    // A stored value that does not parse as a Guid is treated as missing and overwritten below.
    if (auto stored = preferences_->Get(kVendorIdentifierKey))
        if (auto guid = base::Guid::TryParse(*stored))
            return guid->ToString();
    try {
        auto identifier = base::Guid::NewGuid().ToString();
        preferences_->Set(kVendorIdentifierKey, identifier);
        return identifier;
    } catch (const std::runtime_error&) {
        // An identifier that could not be saved would differ on the next call, so none is given
        // out.
        return std::nullopt;
    }
}

std::string DeviceInformation::SystemName() const
{
    if (auto pretty = ReadOsRelease(osReleaseFile_, "PRETTY_NAME"))
        return *pretty;
    if (auto name = ReadOsRelease(osReleaseFile_, "NAME"))
        return *name;
    return Uname().sysname;
}

std::string DeviceInformation::SystemVersion() const
{
    return Uname().release;
}

std::string DeviceInformation::Model() const
{
    return Uname().machine;
}

} // namespace tavlo::device
