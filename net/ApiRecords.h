#pragma once

#include "net/DateTimeOffset.h"

#include <nlohmann/json_fwd.hpp>

#include <cstdint>
#include <optional>
#include <string>

namespace tavlo::net {

// Request and answer records of the system's REST service (wire keys in docs/rest-api.md).
// Records of one shape share their wire keys.

struct ApiRecordA {
    std::string Address;
};
struct ApiRecordB {
    std::string Id;
};
struct ApiRecordC {
    std::string Name;
};
struct ApiEmptyRecord {};

// A code the user entered for a playlist, sent to the service that serves that playlist.
struct ApiCodeRecord {
    std::string Address;
    std::string Code;
};

// A link or recording request: Signature is computed from the other fields.
struct ApiRecordD {
    std::string Channel;
    std::string Signature;
    std::int64_t Value = 0;
    std::string Kind;
    std::string Playlist;
};
struct ApiRecordH : ApiRecordD {};

// An entry: a profile, a free playlist, a programme of a schedule.
struct ApiRecordE {
    std::string Id;
    std::string Name;
    std::string Address;
    std::string Group;
};

// A schedule query or a playback report.
struct ApiRecordF {
    std::int64_t Value = 0;
    DateTimeOffset Date;
    std::string Text;
};
struct ApiRecordG : ApiRecordF {};
struct ApiRecordI : ApiRecordF {};

// An item of the service that the client looks up, downloads and uploads.
struct ApiItem {
    std::string Key;
    // The language asked for; the default language when absent.
    std::optional<std::string> Language;
    // Filled by the item query; NoData tells that the service had nothing.
    std::optional<ApiRecordE> Result;
    bool NoData = false;
};

void to_json(nlohmann::json& json, const ApiRecordA& record);
void from_json(const nlohmann::json& json, ApiRecordA& record);
void to_json(nlohmann::json& json, const ApiRecordB& record);
void from_json(const nlohmann::json& json, ApiRecordB& record);
void to_json(nlohmann::json& json, const ApiRecordC& record);
void from_json(const nlohmann::json& json, ApiRecordC& record);
void to_json(nlohmann::json& json, const ApiEmptyRecord& record);
void to_json(nlohmann::json& json, const ApiCodeRecord& record);
void from_json(const nlohmann::json& json, ApiEmptyRecord& record);
void to_json(nlohmann::json& json, const ApiRecordD& record);
void from_json(const nlohmann::json& json, ApiRecordD& record);
void to_json(nlohmann::json& json, const ApiRecordE& record);
void from_json(const nlohmann::json& json, ApiRecordE& record);
void to_json(nlohmann::json& json, const ApiRecordF& record);
void from_json(const nlohmann::json& json, ApiRecordF& record);

} // namespace tavlo::net
