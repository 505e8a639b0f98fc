/*
 * Converts database rows to service models and back, field by field, with MapTo overloads told
 * apart by their type_identity tag and called through Mapper. Reading copies the stored key and
 * times. Writing takes its key from KeyOf and, except for downloads, StoredRecordB and
 * StoredRecordC, stamps UpdatedAt from the mapper's clock whatever the model holds. Channel rows
 * also get a content kind, worked out from Text3 when the model brings none. StoredRecordF carries
 * a JSON payload whose shape depends on its kind, and both directions refuse a kind that could not
 * be read back.
 */
#include "core/data/MappingProfiles.h"

#include "core/data/Mapper.h"

#include <nlohmann/json.hpp>

// Must be defined before pcre2.h is included: it makes the plain pcre2_ names stand for the 8-bit
// library, which fits the bytes of a std::string.
#define PCRE2_CODE_UNIT_WIDTH 8
#include <pcre2.h>

namespace tavlo::data {
namespace {

using Json = nlohmann::json;

// Only an absent id gets a new key; an id that is present is kept, even an empty one.
base::Guid KeyOf(const std::optional<base::Guid>& id, const Mapper& mapper)
{
    return id ? *id : mapper.NewKey();
}

// Key columns hold an empty key for "none". This turns it back into an absent value, the reverse
// of the value_or(base::Guid()) used when writing.
std::optional<base::Guid> OptionalKey(const base::Guid& key)
{
    if (key.IsEmpty())
        return std::nullopt;
    return key;
}

// An absent text becomes a JSON null and an empty one stays "", so JsonText can tell them apart
// again.
Json TextJson(const std::optional<std::string>& text)
{
    return text ? Json(*text) : Json(nullptr);
}

std::optional<std::string> JsonText(const Json& json, const char* name)
{
    // at() throws when the name is missing; only a null that is present reads as none.
    const auto& value = json.at(name);
    if (value.is_null())
        return std::nullopt;
    return value.get<std::string>();
}

Json ToJson(const m::IntegerPair& pair)
{
    return Json{{"First", pair.First}, {"Second", pair.Second}};
}

// Times are written as bare tick counts without their kind. SnapshotFromJson takes them as UTC, so
// the record has to hold UTC times for the same instant to come back.
Json ToJson(const m::ServiceRecordL& record)
{
    return Json{{"Text1", TextJson(record.Text1)},
                {"Text2", TextJson(record.Text2)},
                {"Value1", record.Value1.Ticks()},
                {"Value2", record.Value2.Ticks()}};
}

m::IntegerPair PairFromJson(const Json& json)
{
    m::IntegerPair pair;
    pair.First = json.at("First").get<std::int32_t>();
    pair.Second = json.at("Second").get<std::int32_t>();
    return pair;
}

m::ServiceRecordL SnapshotFromJson(const Json& json)
{
    m::ServiceRecordL record;
    record.Text1 = JsonText(json, "Text1");
    record.Text2 = JsonText(json, "Text2");
    record.Value1 = base::DateTime(json.at("Value1").get<std::int64_t>(), base::DateTimeKind::Utc);
    record.Value2 = base::DateTime(json.at("Value2").get<std::int64_t>(), base::DateTimeKind::Utc);
    return record;
}

} // namespace

// Tells whether a text looks like a film or series address, by a path word or a file ending. An
// absent text never matches, and neither does one the engine fails on.
bool ContentPatternMatches(const std::optional<std::string>& text)
{
    // Compiled (with JIT) once per process and shared read-only; each thread keeps its own
    // match data.
    struct Pattern {
        pcre2_code* code = nullptr;
        Pattern()
        {
            // The first half needs a whole word after the start, "/" or "=" and before "/" or the
            // end: "/movie/5" and "type=vod" match, "/movies2/5" does not. The second half needs a
            // file ending last or just before "?": "clip.MP4?x=1" matches, "clip.mp4.ts" does not.
            static constexpr const char* kPattern =
                R"((^|[/=])(movie|movies|film|films|vod|series)(/|$)|\.(mp4|mkv|avi|mov|m4v|wmv|flv)(\?|$))";
            int error = 0;
            PCRE2_SIZE offset = 0;
            // The UTF option is not set, so texts are matched as bytes and need not be valid
            // UTF-8.
            code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(kPattern), PCRE2_ZERO_TERMINATED,
                                 PCRE2_CASELESS, &error, &offset, nullptr);
            if (!code)
                throw std::logic_error("the content pattern does not compile");
            // The result can be ignored: without JIT code pcre2_match falls back to its
            // interpreter.
            pcre2_jit_compile(code, PCRE2_JIT_COMPLETE);
        }
    };
    // Initialised by the first caller while other threads wait; if the constructor throws, the
    // next call tries again. There is no destructor, so the compiled code stays valid until the
    // process ends.
    static const Pattern pattern;
    struct MatchData {
        pcre2_match_data* data;
        MatchData() : data(pcre2_match_data_create_from_pattern(pattern.code, nullptr)) {}
        ~MatchData() { pcre2_match_data_free(data); }
    };
    // Sized from the pattern's groups, so it needs the pattern above to exist first. It is per
    // thread because pcre2_match writes into it.
    thread_local const MatchData matchData;
    if (!text)
        return false;
    const int result = pcre2_match(pattern.code, reinterpret_cast<PCRE2_SPTR>(text->data()),
                                   text->size(), 0, 0, matchData.data, nullptr);
    // Negative results cover both "no match" and errors such as a match limit being reached; all
    // of them count as no.
    return result >= 0;
}

// Decides the kind from Text3 and the two optional integers. With Text3 "a.mkv", the integers 1
// and 0 give Series, while 1 and none, or 1 and -1, give Film. Without a match the answer is Live,
// even with both integers set.
m::ContentKind ContentKindOf(const m::ChannelModel& model)
{
    // Matched once: the answer cannot change between the two questions.
    const bool matches = ContentPatternMatches(model.Text3);
    if (matches && model.OptionalInteger1 && *model.OptionalInteger1 >= 0 &&
        model.OptionalInteger2 && *model.OptionalInteger2 >= 0)
        return m::ContentKind::Series;
    return matches ? m::ContentKind::Film : m::ContentKind::Live;
}

// Gives the same text that a StoredRecordF of the snapshot kind holds as its payload. The JSON
// object keeps its names sorted, so equal programmes give equal text. dump() throws for a text
// that is not valid UTF-8.
std::string ProgrammeSnapshotJson(const m::ProgrammeModel& programme)
{
    m::ServiceRecordL snapshot;
    snapshot.Text1 = programme.Text1;
    snapshot.Text2 = programme.Text2;
    snapshot.Value1 = programme.Start;
    snapshot.Value2 = programme.Stop;
    return ToJson(snapshot).dump();
}

m::ServiceRecordA MapTo(type_identity<m::ServiceRecordA>, const StoredRecordA& e, const Mapper&)
{
    m::ServiceRecordA r;
    r.Id = e.Id;
    r.Integer1 = e.Integer1;
    r.Integer2 = e.Integer2;
    r.UpdatedAt = e.UpdatedAt;
    r.Text = e.Text;
    return r;
}

// Shows the writing pattern used below: the model's own UpdatedAt is ignored, so a record that is
// read and written back gets a fresh time.
StoredRecordA MapTo(type_identity<StoredRecordA>, const m::ServiceRecordA& r, const Mapper& mapper)
{
    StoredRecordA e;
    e.Id = KeyOf(r.Id, mapper);
    e.Integer1 = r.Integer1;
    e.Integer2 = r.Integer2;
    e.UpdatedAt = mapper.Now();
    e.Text = r.Text;
    return e;
}

namespace {

// A row's model: its texts copied from a row the caller keeps, moved from one it gives up.
template <typename Row> m::ChannelModel ToChannelModel(Row&& e)
{
    m::ChannelModel r;
    r.Id = e.Id;
    // Integer1 carries the list position in both directions; ToChannelRow writes it back to
    // Position.
    r.Integer1 = static_cast<std::int32_t>(e.Position);
    // Each forward gives up just the one member named after it, so the remaining fields of the row
    // can still be read.
    r.Text1 = std::forward<Row>(e).Text1;
    r.Text2 = std::forward<Row>(e).Name;
    r.Text3 = std::forward<Row>(e).Text3;
    r.Text4 = std::forward<Row>(e).Text4;
    r.OptionalInteger1 = e.Number1;
    r.OptionalInteger2 = e.Number2;
    r.Text5 = std::forward<Row>(e).Text5;
    r.Text6 = std::forward<Row>(e).Text6;
    r.Text7 = std::forward<Row>(e).Text7;
    r.Flag = e.Flag;
    r.OptionalFlag = e.IsAvailable;
    r.UpdatedAt = e.UpdatedAt;
    r.OwnerKey = OptionalKey(e.OwnerKey);
    // The kind the row was stored with, so lists that split by kind see it.
    r.OptionalInteger3 = e.ContentKind;
    return r;
}

} // namespace

m::ChannelModel MapTo(type_identity<m::ChannelModel>, const ChannelEntity& e, const Mapper&)
{
    return ToChannelModel(e);
}

// Taken when the caller gives the row up, as MapList does for an rvalue list, which saves copying
// seven texts per channel.
m::ChannelModel MapTo(type_identity<m::ChannelModel>, ChannelEntity&& e, const Mapper&)
{
    return ToChannelModel(std::move(e));
}

namespace {

// A model's row: its texts copied from a model the caller keeps, moved from one it gives up.
template <typename Model> ChannelEntity ToChannelRow(Model&& r, const Mapper& mapper)
{
    ChannelEntity e;
    e.Id = KeyOf(r.Id, mapper);
    // An absent flag is stored as true, so a channel counts as available until a model says
    // otherwise.
    e.IsAvailable = r.OptionalFlag.value_or(true);
    e.UpdatedAt = mapper.Now();
    // The playlist reading step decides the kind; a model built elsewhere gets it here.
    e.ContentKind = r.OptionalInteger3 ? *r.OptionalInteger3 : m::ToInt(ContentKindOf(r));
    // Moving starts here. ContentKindOf reads Text3, so the kind has to be settled before this
    // point; after the move Text3 could be empty and a film would be stored as Live.
    e.Name = std::forward<Model>(r).Text2;
    e.Number1 = r.OptionalInteger1;
    e.Number2 = r.OptionalInteger2;
    // IsHidden is never written from a model.
    e.Text1 = std::forward<Model>(r).Text1;
    e.Text3 = std::forward<Model>(r).Text3;
    e.Text4 = std::forward<Model>(r).Text4;
    e.Text5 = std::forward<Model>(r).Text5;
    e.Text6 = std::forward<Model>(r).Text6;
    e.Text7 = std::forward<Model>(r).Text7;
    e.Flag = r.Flag;
    // No owner is stored as the empty key, which OptionalKey turns back into none on reading.
    e.OwnerKey = r.OwnerKey.value_or(base::Guid());
    e.Position = r.Integer1;
    return e;
}

} // namespace

ChannelEntity MapTo(type_identity<ChannelEntity>, const m::ChannelModel& r, const Mapper& mapper)
{
    return ToChannelRow(r, mapper);
}

// Leaves the model's texts moved from, so the caller must not use them afterwards.
ChannelEntity MapTo(type_identity<ChannelEntity>, m::ChannelModel&& r, const Mapper& mapper)
{
    return ToChannelRow(std::move(r), mapper);
}

m::SectionModel MapTo(type_identity<m::SectionModel>, const SectionEntity& e, const Mapper&)
{
    m::SectionModel r;
    r.Id = e.Id;
    r.Text1 = e.Text1;
    r.Text2 = e.Text2;
    r.Text3 = e.Text3;
    r.UpdatedAt = e.UpdatedAt;
    return r;
}

SectionEntity MapTo(type_identity<SectionEntity>, const m::SectionModel& r, const Mapper& mapper)
{
    SectionEntity e;
    e.Id = KeyOf(r.Id, mapper);
    e.Text1 = r.Text1;
    e.Text2 = r.Text2;
    e.Text3 = r.Text3;
    e.UpdatedAt = mapper.Now();
    return e;
}

m::DownloadModel MapTo(type_identity<m::DownloadModel>, const DownloadEntity& e, const Mapper&)
{
    m::DownloadModel r;
    r.Id = e.Id;
    r.Text1 = e.Text1;
    r.Text2 = e.Text2;
    r.Text3 = e.Text3;
    r.Text4 = e.Text4;
    r.State = e.State;
    r.Text5 = e.Text5;
    r.ScheduledStart = e.ScheduledStart;
    r.ScheduledStop = e.ScheduledStop;
    return r;
}

// The mapper is needed only for the key here: no update time is stamped, and the scheduled times
// are stored as given.
DownloadEntity MapTo(type_identity<DownloadEntity>, const m::DownloadModel& r, const Mapper& mapper)
{
    DownloadEntity e;
    e.Id = KeyOf(r.Id, mapper);
    e.Text1 = r.Text1;
    e.Text2 = r.Text2;
    e.Text3 = r.Text3;
    e.Text4 = r.Text4;
    e.State = r.State;
    e.Text5 = r.Text5;
    e.ScheduledStart = r.ScheduledStart;
    e.ScheduledStop = r.ScheduledStop;
    return e;
}

m::ServiceRecordB MapTo(type_identity<m::ServiceRecordB>, const StoredRecordB& e, const Mapper&)
{
    m::ServiceRecordB r;
    r.Id = e.Id;
    r.Text = e.Text;
    return r;
}

StoredRecordB MapTo(type_identity<StoredRecordB>, const m::ServiceRecordB& r, const Mapper& mapper)
{
    StoredRecordB e;
    e.Id = KeyOf(r.Id, mapper);
    e.Text = r.Text;
    return e;
}

m::ServiceRecordC MapTo(type_identity<m::ServiceRecordC>, const StoredRecordC& e, const Mapper&)
{
    m::ServiceRecordC r;
    r.Id = e.Id;
    r.Text1 = e.Text1;
    r.Text2 = e.Text2;
    r.Text3 = e.Text3;
    r.Number1 = e.Number1;
    r.Value = e.Value;
    r.Text4 = e.Text4;
    r.Text5 = e.Text5;
    r.Text6 = e.Text6;
    r.Number2 = e.Number2;
    r.Integer = e.Integer;
    r.Text7 = e.Text7;
    r.Text8 = e.Text8;
    r.Text9 = e.Text9;
    r.Text10 = e.Text10;
    return r;
}

StoredRecordC MapTo(type_identity<StoredRecordC>, const m::ServiceRecordC& r, const Mapper& mapper)
{
    StoredRecordC e;
    e.Id = KeyOf(r.Id, mapper);
    e.Integer = r.Integer;
    e.Number1 = r.Number1;
    e.Value = r.Value;
    e.Number2 = r.Number2;
    // Extra is not part of the model.
    e.Text1 = r.Text1;
    e.Text2 = r.Text2;
    e.Text3 = r.Text3;
    e.Text4 = r.Text4;
    e.Text5 = r.Text5;
    e.Text6 = r.Text6;
    e.Text7 = r.Text7;
    e.Text8 = r.Text8;
    e.Text9 = r.Text9;
    e.Text10 = r.Text10;
    return e;
}

m::ServiceRecordK MapTo(type_identity<m::ServiceRecordK>, const StoredRecordD& e, const Mapper&)
{
    m::ServiceRecordK r;
    r.Id = e.Id;
    r.Text1 = e.Text1;
    r.Text2 = e.Text2;
    r.Text3 = e.Text3;
    r.Text4 = e.Text4;
    r.Period = e.Period;
    r.Integer = e.Integer;
    r.Time = e.LastTime;
    r.UpdatedAt = e.UpdatedAt;
    // Text5 and Text6 have no column.
    return r;
}

StoredRecordD MapTo(type_identity<StoredRecordD>, const m::ServiceRecordK& r, const Mapper& mapper)
{
    StoredRecordD e;
    e.Id = KeyOf(r.Id, mapper);
    // A record without a time gets the present one, which puts it among the first in LocalStore8's
    // LastTime order. It therefore comes back with a time it did not have before.
    e.LastTime = r.Time ? *r.Time : mapper.Now();
    e.UpdatedAt = mapper.Now();
    e.Text1 = r.Text1;
    e.Text2 = r.Text2;
    e.Text3 = r.Text3;
    e.Text4 = r.Text4;
    e.Integer = r.Integer;
    e.Period = r.Period;
    return e;
}

m::ProgrammeModel MapTo(type_identity<m::ProgrammeModel>, const ProgrammeEntity& e, const Mapper&)
{
    m::ProgrammeModel r;
    r.Id = e.Id;
    r.Text1 = e.Text1;
    r.Text2 = e.Text2;
    r.Text3 = e.Text3;
    r.Text4 = e.Text4;
    r.Text5 = e.Text5;
    r.Start = e.Start;
    r.Stop = e.Stop;
    r.Flag = e.Flag;
    r.UpdatedAt = e.UpdatedAt;
    return r;
}

ProgrammeEntity MapTo(type_identity<ProgrammeEntity>, const m::ProgrammeModel& r,
                      const Mapper& mapper)
{
    ProgrammeEntity e;
    e.Id = KeyOf(r.Id, mapper);
    e.Text1 = r.Text1;
    e.Text2 = r.Text2;
    e.Text3 = r.Text3;
    e.Text4 = r.Text4;
    e.Text5 = r.Text5;
    e.Start = r.Start;
    e.Stop = r.Stop;
    e.Flag = r.Flag;
    e.UpdatedAt = mapper.Now();
    return e;
}

m::LinkModel MapTo(type_identity<m::LinkModel>, const StoredLinkRecord& e, const Mapper&)
{
    m::LinkModel r;
    r.Id = e.Id;
    r.Stamp = e.Stamp;
    r.Text = e.Text;
    r.UpdatedAt = e.UpdatedAt;
    return r;
}

StoredLinkRecord MapTo(type_identity<StoredLinkRecord>, const m::LinkModel& r, const Mapper& mapper)
{
    StoredLinkRecord e;
    e.Id = KeyOf(r.Id, mapper);
    e.Stamp = r.Stamp;
    e.Text = r.Text;
    e.UpdatedAt = mapper.Now();
    return e;
}

m::ServiceRecordM MapTo(type_identity<m::ServiceRecordM>, const StoredRecordE& e, const Mapper&)
{
    m::ServiceRecordM r;
    r.Id = e.Id;
    r.Text1 = e.Text1;
    r.Integer = e.Integer;
    r.UpdatedAt = e.UpdatedAt;
    r.Flag = e.Flag;
    // Follows the same rule as a channel's OwnerKey: an empty key means no owner.
    r.OwnerId = OptionalKey(e.OwnerId);
    // Text2 to Text4 and the optional integer have no column.
    return r;
}

StoredRecordE MapTo(type_identity<StoredRecordE>, const m::ServiceRecordM& r, const Mapper& mapper)
{
    StoredRecordE e;
    e.Id = KeyOf(r.Id, mapper);
    e.UpdatedAt = mapper.Now();
    e.Text1 = r.Text1;
    e.Integer = r.Integer;
    e.Flag = r.Flag;
    e.OwnerId = r.OwnerId.value_or(base::Guid());
    return e;
}

m::ServiceRecordF MapTo(type_identity<m::ServiceRecordF>, const StoredRecordF& e, const Mapper&)
{
    m::ServiceRecordF r;
    r.Id = e.Id;
    r.Kind = e.Kind;
    r.UpdatedAt = e.UpdatedAt;
    // The kind is checked before the payload, so an unknown one throws even when there is no
    // payload. One such row makes a whole MapList call throw.
    if (e.Kind != m::kRecordFKindPair && e.Kind != m::kRecordFKindSnapshot)
        throw NotSupportedError("record " + e.Id.ToString() + " has kind " +
                                std::to_string(e.Kind) + ", which cannot be read");
    // An absent payload is read like a stored "null": the record comes back with its default
    // Value. Text that is not JSON makes parse throw.
    const auto json = Json::parse(e.Payload.value_or("null"));
    if (json.is_null())
        return r;
    if (e.Kind == m::kRecordFKindPair)
        r.Value = PairFromJson(json);
    else
        r.Value = SnapshotFromJson(json);
    return r;
}

StoredRecordF MapTo(type_identity<StoredRecordF>, const m::ServiceRecordF& r, const Mapper& mapper)
{
    // Written as "not the other type" so that a record with no value passes for either kind. A
    // pair under the snapshot kind fails, since reading would look for Text1 and find First; an
    // unknown kind fails both halves.
    const bool fits =
        (r.Kind == m::kRecordFKindPair && !std::holds_alternative<m::ServiceRecordL>(r.Value)) ||
        (r.Kind == m::kRecordFKindSnapshot && !std::holds_alternative<m::IntegerPair>(r.Value));
    if (!fits)
        throw NotSupportedError("a record of kind " + std::to_string(r.Kind) +
                                " with this value could not be read back; it is not stored");
    StoredRecordF e;
    e.Id = KeyOf(r.Id, mapper);
    e.UpdatedAt = mapper.Now();
    e.Kind = r.Kind;
    // After the check above, the type held agrees with the kind, so the payload has the shape the
    // reading side picks by kind. A record with neither type is stored as "null".
    if (const auto* pair = std::get_if<m::IntegerPair>(&r.Value))
        e.Payload = ToJson(*pair).dump();
    else if (const auto* snapshot = std::get_if<m::ServiceRecordL>(&r.Value))
        e.Payload = ToJson(*snapshot).dump();
    else
        e.Payload = "null";
    return e;
}

} // namespace tavlo::data
