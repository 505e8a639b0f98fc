#pragma once

#include "platform/ui/Color.h"
#include "platform/ui/Image.h"

#include <memory>

namespace tavlo::shell {

// How the sidebar container shows its menu; the menu screen answers them.
struct SidebarSettings {
    std::shared_ptr<ui::Image> MenuButtonImage;
    double MenuWidth = 225;
    bool AnimatesOpening = true;
    // The content is dimmed by a black overlay of this alpha while the menu is open.
    bool DimsContent = true;
    double DimmingAlpha = 0.5;
    bool HasShadow = true;
    ui::Color ShadowColor = ui::Color::black();
    double ShadowOpacity = 0.5;
    double ShadowRadius = 4;
    bool OpensWithPan = true;
    bool ReopensAfterRotation = true;
};

// The menu side of the sidebar: its settings and the container's notifications around
// opening and closing. Main thread only.
class SidebarMenu {
public:
    virtual ~SidebarMenu() = default;
    virtual const SidebarSettings& Settings() const = 0;
    virtual void MenuWillOpen() {}
    virtual void MenuDidOpen() {}
    virtual void MenuWillClose() {}
    virtual void MenuDidClose() {}
};

} // namespace tavlo::shell
