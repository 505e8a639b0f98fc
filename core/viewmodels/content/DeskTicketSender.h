#pragma once

#include "core/viewmodels/content/ServiceDeskServices.h"
#include "net/SupportTicketService.h"

#include <memory>

namespace tavlo::viewmodels {

// Files support requests with the service desk client of the network layer. A request the desk
// answered without a key counts as refused (the desk's error text); failures to reach the desk
// are thrown on.
class DeskTicketSender : public ISupportTicketSender {
public:
    static constexpr const char* kNoRequestKey = "The service desk did not confirm the request.";

    explicit DeskTicketSender(std::shared_ptr<net::SupportTicketService> desk);

    async::Task<std::string> CreateTicketAsync(std::string summary, std::string message,
                                               std::string contactAddress,
                                               async::CancellationToken token) override;

private:
    std::shared_ptr<net::SupportTicketService> desk_;
};

} // namespace tavlo::viewmodels
