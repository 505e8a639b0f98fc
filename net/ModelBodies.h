#pragma once

#include "core/models/ChannelModel.h"
#include "core/models/DisplayNameModel.h"
#include "core/models/DownloadModel.h"
#include "core/models/LinkModel.h"
#include "core/models/ProgrammeModel.h"
#include "core/models/SectionModel.h"
#include "net/HttpContent.h"

#include <iosfwd>
#include <memory>
#include <string>

namespace tavlo::net {

// The service models written as request bodies: as JSON text (every field under its name, an
// absent value as null, a key as its text form, a time as ISO text) or in the Protocol Buffers
// wire format (fields numbered in declaration order from 1 for the key; an absent value is left
// out and a present optional one is written even when it holds zero, while a number or flag that
// cannot be absent is left out at zero, as the format does; a time is a nested message of its
// ticks (1) and its kind (2), a key its 16 bytes, a tag a nested message of its key (1) and its
// values (2)).
class ModelBodies {
public:
    static constexpr const char* kJsonMediaType = "application/json";
    static constexpr const char* kBinaryMediaType = "application/x-protobuf";

    static std::string ToJsonText(const models::DisplayNameModel& model);
    static std::string ToJsonText(const models::TaggedDisplayNameModel& model);
    static std::string ToJsonText(const models::ChannelModel& model);
    static std::string ToJsonText(const models::SectionModel& model);
    static std::string ToJsonText(const models::DownloadModel& model);
    static std::string ToJsonText(const models::ProgrammeModel& model);
    static std::string ToJsonText(const models::LinkModel& model);

    static void WriteBinary(const models::DisplayNameModel& model, std::ostream& stream);
    static void WriteBinary(const models::TaggedDisplayNameModel& model, std::ostream& stream);
    static void WriteBinary(const models::ChannelModel& model, std::ostream& stream);
    static void WriteBinary(const models::SectionModel& model, std::ostream& stream);
    static void WriteBinary(const models::DownloadModel& model, std::ostream& stream);
    static void WriteBinary(const models::ProgrammeModel& model, std::ostream& stream);
    static void WriteBinary(const models::LinkModel& model, std::ostream& stream);

    template <typename TModel> static std::shared_ptr<HttpContent> ToJsonBody(const TModel& model)
    {
        return std::make_shared<StringContent>(ToJsonText(model), kJsonMediaType);
    }
    // Writes the record where the stream stands and answers a body of exactly those bytes, not
    // of what the stream held before them. Throws std::runtime_error when the stream fails.
    template <typename TModel>
    static std::shared_ptr<HttpContent> ToBinaryBody(const TModel& model, std::iostream& stream)
    {
        const auto start = stream.tellp();
        WriteBinary(model, stream);
        return BodyFrom(stream, start);
    }

private:
    static std::shared_ptr<HttpContent> BodyFrom(std::iostream& stream, std::streampos start);
};

} // namespace tavlo::net
