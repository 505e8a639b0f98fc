#pragma once

#include "platform/ui/Color.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>

namespace tavlo::base {
class ILogger;
}
namespace tavlo::device {
class EventStore;
struct CalendarEvent;
} // namespace tavlo::device
namespace tavlo::models {
class ChannelModel;
class ProgrammeModel;
} // namespace tavlo::models
namespace tavlo::mvvm {
class IDialogService;
class TextProvider;
} // namespace tavlo::mvvm
namespace tavlo::ui {
class ImageLoader;
class View;
} // namespace tavlo::ui

namespace tavlo::shell {
class PaletteService;
}

namespace tavlo::channels {

// The colours of the channel screens, taken from the application's palette. Without a palette
// the screens keep the toolkit's default colours.
struct ChannelPalette {
    ui::Color TextColor;
    ui::Color TintColor;
    ui::Color SubtitleColor;
    ui::Color SecondaryColor;
    ui::Color BackgroundColor;

    static ChannelPalette From(const shell::PaletteService& palette);
};

// A drawn poster that carries a title, shown while a film or series has no artwork.
struct EmptyPoster {
    std::shared_ptr<ui::View> View;
    std::function<void(const std::string&)> SetPosterText;
};

// What the channel screens and their cells look up at the point of use. Every member is
// optional: a screen skips the step that needs a missing one. Installed once at start-up by the
// application (and by tests); cells, which the lists create with no arguments, read it then.
// Main thread only.
struct ChannelScreenServices {
    std::optional<ChannelPalette> Palette;
    std::shared_ptr<const mvvm::TextProvider> Texts;
    std::shared_ptr<ui::ImageLoader> Images;
    std::shared_ptr<mvvm::IDialogService> Dialogs;
    // Where fire-and-forget handlers report their failures.
    std::shared_ptr<base::ILogger> Logger;
    // Builds the empty poster; the screens draw a simple one of their own when unset.
    std::function<EmptyPoster()> MakeEmptyPoster;
    // The calendar that programmes are added to, and the event the editor opens on for a
    // programme of a channel (an existing event of that programme, or a new one; none when the
    // programme cannot have one).
    std::shared_ptr<device::EventStore> Calendar;
    std::function<std::optional<device::CalendarEvent>(
        const models::ChannelModel&, const models::ProgrammeModel&, const device::EventStore&)>
        FindOrCreateCalendarEvent;

    static const ChannelScreenServices& Current();
    static void Install(ChannelScreenServices services);

    // The text for `key` (no namespace, no type name), or an empty text.
    std::string Text(const std::string& key) const;
};

} // namespace tavlo::channels
