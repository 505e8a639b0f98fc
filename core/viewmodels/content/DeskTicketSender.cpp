/*
 * Passes a support request to the desk client and turns the answer into text: empty when the desk
 * returned a key, otherwise the fixed refusal message.
 */
#include "core/viewmodels/content/DeskTicketSender.h"

#include <utility>

namespace tavlo::viewmodels {

DeskTicketSender::DeskTicketSender(std::shared_ptr<net::SupportTicketService> desk)
    : desk_(std::move(desk))
{}

async::Task<std::string> DeskTicketSender::CreateTicketAsync(std::string summary,
                                                             std::string message,
                                                             std::string contactAddress,
                                                             async::CancellationToken token)
{
    // The local copy keeps the client alive while the call is suspended, even if this sender is
    // destroyed.
    auto desk = desk_;
    auto key = co_await desk->CreateTicketAsync(std::move(summary), std::move(message),
                                                std::move(contactAddress), std::move(token));
    if (!key)
        co_return std::string(kNoRequestKey);
    co_return std::string();
}

} // namespace tavlo::viewmodels
