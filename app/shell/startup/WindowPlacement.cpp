#include "app/shell/startup/WindowPlacement.h"

namespace tavlo::shell {

WindowPlacement WindowPlacement::DefaultFor(device::UserInterfaceIdiom idiom)
{
    WindowPlacement placement;
    if (idiom == device::UserInterfaceIdiom::Phone) {
        placement.width = 390;
        placement.height = 844;
    } else {
        placement.width = 1180;
        placement.height = 820;
    }
    return placement;
}

std::string WindowPlacement::Key(device::UserInterfaceIdiom idiom, const char* member)
{
    return "window." + device::DeviceInformation::IdiomName(idiom) + "." + member;
}

WindowPlacement WindowPlacement::Load(const base::Preferences& preferences,
                                      device::UserInterfaceIdiom idiom)
{
    auto placement = DefaultFor(idiom);
    const auto width = preferences.GetInt(Key(idiom, "width"));
    const auto height = preferences.GetInt(Key(idiom, "height"));
    if (width && height && *width >= kMinimumSide && *height >= kMinimumSide) {
        placement.width = int(*width);
        placement.height = int(*height);
    }
    const auto x = preferences.GetInt(Key(idiom, "x"));
    const auto y = preferences.GetInt(Key(idiom, "y"));
    if (x && y) {
        placement.x = int(*x);
        placement.y = int(*y);
    }
    return placement;
}

void WindowPlacement::Save(base::Preferences& preferences, device::UserInterfaceIdiom idiom) const
{
    preferences.SetInt(Key(idiom, "width"), width);
    preferences.SetInt(Key(idiom, "height"), height);
    if (x && y) {
        preferences.SetInt(Key(idiom, "x"), *x);
        preferences.SetInt(Key(idiom, "y"), *y);
    }
}

} // namespace tavlo::shell
