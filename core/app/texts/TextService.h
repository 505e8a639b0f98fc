#pragma once

#include "platform/mvvm/TextProvider.h"

#include <memory>

namespace tavlo::app {

// The localized-text service of the view models and converters: the MVVM layer's text provider
// over the application's text table. Callers ask with two absent qualifiers and the key; texts
// are looked up when shown, never cached.
using TextService = mvvm::TextProvider;

// A new text service over AppResources::ResourceManager(), with its own (unset) culture.
std::shared_ptr<TextService> CreateTextService();

} // namespace tavlo::app
