/*
 * Builds a dotted key from the namespace, type and name, then asks the resource manager for its
 * text in the culture in force. That culture is the one set here or, when none is set, the
 * environment's. The mutex guards only the culture setting.
 */
#include "platform/mvvm/TextProvider.h"

#include "platform/mvvm/Culture.h"

namespace tavlo::mvvm {

namespace {
// "Shop", "Cart" and "Title" give "Shop.Cart.Title". An empty part counts as absent, so an empty
// type gives "Shop.Title" without a doubled dot.
std::string LookupKey(const std::optional<std::string>& namespaceKey,
                      const std::optional<std::string>& typeKey, const std::string& name)
{
    std::string key;
    for (const auto* part : {&namespaceKey, &typeKey}) {
        if (part->has_value() && !(*part)->empty()) {
            key += **part;
            key += '.';
        }
    }
    return key + name;
}
} // namespace

TextProvider::TextProvider(std::shared_ptr<const ResourceManager> resources)
    : resources_(std::move(resources))
{
    // Rejected here because TryGetText dereferences the pointer unchecked.
    if (!resources_)
        throw std::invalid_argument("TextProvider needs a resource manager");
}

std::optional<std::string> TextProvider::Culture() const
{
    std::lock_guard lock(mutex_);
    return culture_;
}

void TextProvider::SetCulture(std::optional<std::string> culture)
{
    std::lock_guard lock(mutex_);
    culture_ = std::move(culture);
}

std::string TextProvider::EffectiveCulture() const
{
    // Works on a copy, so the lock is already released while the culture is normalized or read
    // from the environment.
    auto culture = Culture();
    return culture ? culture::Normalize(*culture) : culture::FromEnvironment();
}

std::optional<std::string> TextProvider::TryGetText(const std::optional<std::string>& namespaceKey,
                                                    const std::optional<std::string>& typeKey,
                                                    const std::string& name) const
{
    return resources_->GetString(LookupKey(namespaceKey, typeKey, name), EffectiveCulture());
}

std::string TextProvider::GetText(const std::optional<std::string>& namespaceKey,
                                  const std::optional<std::string>& typeKey,
                                  const std::string& name) const
{
    // A missing text and an empty one look the same here; TryGetText tells them apart.
    return TryGetText(namespaceKey, typeKey, name).value_or(std::string());
}

std::string
TextProvider::Format(const std::string& format,
                     const fmt::dynamic_format_arg_store<fmt::format_context>& arguments,
                     const std::string& name)
{
    // Rethrown with the text's name, which fmt's own error lacks. A format of "{} {}" with one
    // argument ends up here.
    try {
        return fmt::vformat(format, arguments);
    } catch (const fmt::format_error& error) {
        throw std::invalid_argument("the text of '" + name +
                                    "' is not a valid format: " + error.what());
    }
}

} // namespace tavlo::mvvm
