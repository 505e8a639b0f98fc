#pragma once

#include "platform/base/Messenger.h"

#include <any>
#include <cstdint>
#include <stdexcept>

namespace tavlo::app {

// Two messages of the in-process messenger carrying loosely typed parts. Both refuse a message
// without a sender (std::invalid_argument).
class PayloadMessageA : public base::Message {
public:
    explicit PayloadMessageA(const void* sender) : base::Message(RequireSender(sender)) {}

    std::any PartA;
    std::int32_t Count = 0;
    std::any PartB;

    static const void* RequireSender(const void* sender)
    {
        if (sender == nullptr)
            throw std::invalid_argument("a message needs a sender, got none");
        return sender;
    }
};

class PayloadMessageB : public base::Message {
public:
    PayloadMessageB(const void* sender, std::any partA, std::any partB)
        : base::Message(PayloadMessageA::RequireSender(sender)), PartA(std::move(partA)),
          PartB(std::move(partB))
    {}

    std::any PartA;
    std::any PartB;
};

} // namespace tavlo::app
