/*
 * Converts the records to and from JSON through the to_json and from_json overloads that
 * nlohmann::json finds by argument-dependent lookup. Writers put out every field, empty or not.
 * Readers are strict about the whole value but lenient about its fields: except for
 * ApiEmptyRecord, each calls RequireObject first and then assigns every field through Text or
 * Number, so a reused record keeps no old values.
 */
#include "net/ApiRecords.h"

#include <nlohmann/json.hpp>

#include <stdexcept>

namespace tavlo::net {

namespace {
// Missing keys read as empty: the service may leave out what it has not got.
std::string Text(const nlohmann::json& json, const char* key)
{
    const auto found = json.find(key);
    // A value of another type, such as null or 12, also reads as empty instead of throwing.
    return found != json.end() && found->is_string() ? found->get<std::string>() : std::string();
}
std::int64_t Number(const nlohmann::json& json, const char* key)
{
    const auto found = json.find(key);
    // Only integers count, signed or unsigned: 7 gives 7, while 7.0 and "7" both give 0.
    return found != json.end() && found->is_number_integer() ? found->get<std::int64_t>() : 0;
}
// Without this check an array or a string would pass for a record with nothing filled in, because
// find answers end() for anything but an object. The library's own exception type lets one handler
// catch this and parse errors alike.
void RequireObject(const nlohmann::json& json, const char* record)
{
    if (!json.is_object())
        throw nlohmann::json::type_error::create(
            302, std::string(record) + " must be a JSON object, not " + json.type_name(), &json);
}
} // namespace

void to_json(nlohmann::json& json, const ApiRecordA& record)
{
    json = {{"address", record.Address}};
}
void from_json(const nlohmann::json& json, ApiRecordA& record)
{
    RequireObject(json, "ApiRecordA");
    record.Address = Text(json, "address");
}
void to_json(nlohmann::json& json, const ApiRecordB& record)
{
    json = {{"id", record.Id}};
}
void from_json(const nlohmann::json& json, ApiRecordB& record)
{
    RequireObject(json, "ApiRecordB");
    record.Id = Text(json, "id");
}
void to_json(nlohmann::json& json, const ApiRecordC& record)
{
    json = {{"name", record.Name}};
}
void from_json(const nlohmann::json& json, ApiRecordC& record)
{
    RequireObject(json, "ApiRecordC");
    record.Name = Text(json, "name");
}
void to_json(nlohmann::json& json, const ApiCodeRecord& record)
{
    json = {{"address", record.Address}, {"code", record.Code}};
}
void to_json(nlohmann::json& json, const ApiEmptyRecord&)
{
    // A default json value is null, so the empty object has to be asked for.
    json = nlohmann::json::object();
}
// Accepts any JSON value, even null or an array, as there is nothing to read.
void from_json(const nlohmann::json&, ApiEmptyRecord&)
{}

void to_json(nlohmann::json& json, const ApiRecordD& record)
{
    // Signature is written as it stands, so it must be filled in before the record is serialized.
    json = {{"channel", record.Channel},
            {"signature", record.Signature},
            {"value", record.Value},
            {"kind", record.Kind},
            {"playlist", record.Playlist}};
}
void from_json(const nlohmann::json& json, ApiRecordD& record)
{
    RequireObject(json, "ApiRecordD");
    record.Channel = Text(json, "channel");
    record.Signature = Text(json, "signature");
    record.Value = Number(json, "value");
    record.Kind = Text(json, "kind");
    record.Playlist = Text(json, "playlist");
}
void to_json(nlohmann::json& json, const ApiRecordE& record)
{
    json = {{"id", record.Id},
            {"name", record.Name},
            {"address", record.Address},
            {"group", record.Group}};
}
void from_json(const nlohmann::json& json, ApiRecordE& record)
{
    RequireObject(json, "ApiRecordE");
    record.Id = Text(json, "id");
    record.Name = Text(json, "name");
    record.Address = Text(json, "address");
    record.Group = Text(json, "group");
}
void to_json(nlohmann::json& json, const ApiRecordF& record)
{
    json = {{"value", record.Value}, {"date", record.Date.ToString()}, {"text", record.Text}};
}
void from_json(const nlohmann::json& json, ApiRecordF& record)
{
    RequireObject(json, "ApiRecordF");
    record.Value = Number(json, "value");
    const auto date = DateTimeOffset::Parse(Text(json, "date"));
    // A missing or unreadable date leaves the default value and does not reject the record.
    record.Date = date ? *date : DateTimeOffset{};
    record.Text = Text(json, "text");
}

} // namespace tavlo::net
