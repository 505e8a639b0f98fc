#pragma once

#include "platform/base/Preferences.h"

#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

namespace tavlo::device {

// The kind of user interface the application lays itself out for, numbered as the application
// expects (phone 0, tablet 1, television 2; anything else is unspecified).
enum class UserInterfaceIdiom : int { Unspecified = -1, Phone = 0, Pad = 1, TV = 2, Desktop = 5 };

// A size in points.
struct ScreenSize {
    double Width = 0;
    double Height = 0;
};

// Facts about the machine the application runs on. The idiom is a setting on a desktop (the
// "device.kind" preference: "tablet", the default, "phone" or "tv"), which a command-line option
// may override for one run; the screen is the window, whose size the host reports. The vendor
// identifier is a random identifier of this installation, kept in the preferences.
// Thread-safe.
class DeviceInformation {
public:
    static constexpr const char* kDeviceKindKey = "device.kind";
    static constexpr const char* kVendorIdentifierKey = "device.vendor-id";

    explicit DeviceInformation(std::shared_ptr<base::Preferences> preferences,
                               std::filesystem::path osReleaseFile = "/etc/os-release");

    UserInterfaceIdiom Idiom() const;
    // "phone", "tablet" or "tv"; throws std::invalid_argument naming any other text.
    static UserInterfaceIdiom ParseIdiom(const std::string& kind);
    static std::string IdiomName(UserInterfaceIdiom idiom);
    void SetIdiomOverride(std::optional<UserInterfaceIdiom> idiom);

    // The window's size in points and its scale (pixels per point); until the host reports one,
    // a window that suits the idiom.
    ScreenSize Bounds() const;
    // The same in pixels.
    ScreenSize NativeBounds() const;
    double Scale() const;
    void SetWindowSize(ScreenSize points, double scale);

    // None when the preferences cannot keep one.
    std::optional<std::string> IdentifierForVendor() const;

    // The operating system's name ("Debian GNU/Linux 12 (bookworm)"), from os-release, or the
    // kernel's name when that file says nothing.
    std::string SystemName() const;
    // The kernel's release.
    std::string SystemVersion() const;
    // The machine's architecture ("x86_64").
    std::string Model() const;

private:
    std::shared_ptr<base::Preferences> preferences_;
    std::filesystem::path osReleaseFile_;
    mutable std::mutex mutex_;
    std::optional<UserInterfaceIdiom> override_;
    std::optional<ScreenSize> window_;
    double scale_ = 0;
};

} // namespace tavlo::device
