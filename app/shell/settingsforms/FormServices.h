#pragma once

#include "app/shell/settingsforms/FormPalette.h"
#include "platform/mvvm/TextProvider.h"

#include <memory>
#include <string>

namespace tavlo::shell {

// The optional services a screen looks up where it uses them: the palette and the text provider.
// Either may be absent; a screen then skips the styling or shows the text key's fallback.
struct FormServices {
    std::shared_ptr<const FormPalette> palette;
    std::shared_ptr<const mvvm::TextProvider> texts;

    // The text of `key`, or `fallback` when no provider is set or it has no such text.
    std::string Text(const std::string& key, const std::string& fallback) const
    {
        if (!texts)
            return fallback;
        auto text = texts->TryGetText(std::nullopt, std::nullopt, key);
        return text && !text->empty() ? *text : fallback;
    }
};

} // namespace tavlo::shell
