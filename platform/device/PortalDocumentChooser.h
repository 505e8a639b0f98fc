#pragma once

#include "platform/base/Logger.h"
#include "platform/device/DocumentChooserTexts.h"
#include "platform/device/DocumentPicker.h"

#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tavlo::device {

// Lets the user choose documents in the desktop's own file chooser, through the XDG desktop
// portal (org.freedesktop.portal.FileChooser.OpenFile) on the session bus. Each pick is a portal
// request answered by the Response signal of its Request object, which is subscribed before the
// call (the handle_token scheme). A pick the portal does not take (no portal on the bus, an
// error reply) goes to `fallback`. The request waits on a thread of its own; the picker hears
// the answer on the main thread. A Response from anyone but the portal is not listened to;
// one that cannot be read is logged and fails the pick.
class PortalDocumentChooser : public IDocumentChooser {
public:
    static constexpr const char* kPortalName = "org.freedesktop.portal.Desktop";
    static constexpr const char* kPortalPath = "/org/freedesktop/portal/desktop";
    static constexpr const char* kFileChooserInterface = "org.freedesktop.portal.FileChooser";
    static constexpr const char* kRequestInterface = "org.freedesktop.portal.Request";

    // How the portal's Response ends a pick: its code (0 chosen, 1 cancelled, 2 ended otherwise)
    // and the "uris" of its results, none when missing or not a list of texts.
    enum class Outcome { Chosen, Cancelled, Failed };
    struct Answer {
        Outcome outcome = Outcome::Failed;
        std::vector<std::filesystem::path> paths;
    };
    static Answer ReadAnswer(std::uint32_t code,
                             const std::optional<std::vector<std::string>>& uris,
                             base::ILogger& logger);
    // The local file a "file://" address names; none for another scheme, another host or an
    // address that does not decode to an absolute path.
    static std::optional<std::filesystem::path> LocalFileOf(const std::string& uri);

    // Connects to the session bus at `busAddress` (the user's when empty) to learn whether there
    // is one. Answers null, and logs so once, when there is none: the caller uses its own
    // chooser then.
    static std::shared_ptr<PortalDocumentChooser>
    Connect(std::shared_ptr<IDocumentChooser> fallback, std::shared_ptr<base::ILogger> logger,
            DocumentChooserTexts texts = {}, std::string busAddress = {});
    ~PortalDocumentChooser() override;
    PortalDocumentChooser(const PortalDocumentChooser&) = delete;
    PortalDocumentChooser& operator=(const PortalDocumentChooser&) = delete;

    void Present(std::shared_ptr<DocumentPicker> picker) override;

    struct Request;

private:
    PortalDocumentChooser(std::shared_ptr<IDocumentChooser> fallback,
                          std::shared_ptr<base::ILogger> logger, DocumentChooserTexts texts,
                          std::string busAddress);

    std::shared_ptr<IDocumentChooser> fallback_;
    std::shared_ptr<base::ILogger> logger_;
    DocumentChooserTexts texts_;
    std::string busAddress_;
    std::vector<std::shared_ptr<Request>> requests_;
};

} // namespace tavlo::device
