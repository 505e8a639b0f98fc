#pragma once

#include "core/data/Entities.h"
#include "core/models/ChannelModel.h"
#include "core/models/ContentKind.h"
#include "core/models/DownloadModel.h"
#include "core/models/LinkModel.h"
#include "core/models/ProgrammeModel.h"
#include "core/models/SectionModel.h"
#include "core/models/ServiceRecords.h"

#include <stdexcept>
#include <string>
#include <type_traits>

namespace tavlo::data {

class Mapper;

// A stored value that this version cannot read or write.
class NotSupportedError : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The mapping profiles: for each keyed entity, entity to model and model to entity. Model to
// entity gives a model without a key a new key and stamps the update time where the entity has
// one. The list below is the whole configuration.
using std::type_identity;
namespace m = models;

m::ServiceRecordA MapTo(type_identity<m::ServiceRecordA>, const StoredRecordA&, const Mapper&);
StoredRecordA MapTo(type_identity<StoredRecordA>, const m::ServiceRecordA&, const Mapper&);

m::ChannelModel MapTo(type_identity<m::ChannelModel>, const ChannelEntity&, const Mapper&);
m::ChannelModel MapTo(type_identity<m::ChannelModel>, ChannelEntity&&, const Mapper&);
ChannelEntity MapTo(type_identity<ChannelEntity>, const m::ChannelModel&, const Mapper&);
// The same row, its texts moved out of the model instead of copied.
ChannelEntity MapTo(type_identity<ChannelEntity>, m::ChannelModel&&, const Mapper&);

m::SectionModel MapTo(type_identity<m::SectionModel>, const SectionEntity&, const Mapper&);
SectionEntity MapTo(type_identity<SectionEntity>, const m::SectionModel&, const Mapper&);

m::DownloadModel MapTo(type_identity<m::DownloadModel>, const DownloadEntity&, const Mapper&);
DownloadEntity MapTo(type_identity<DownloadEntity>, const m::DownloadModel&, const Mapper&);

m::ServiceRecordB MapTo(type_identity<m::ServiceRecordB>, const StoredRecordB&, const Mapper&);
StoredRecordB MapTo(type_identity<StoredRecordB>, const m::ServiceRecordB&, const Mapper&);

m::ServiceRecordC MapTo(type_identity<m::ServiceRecordC>, const StoredRecordC&, const Mapper&);
StoredRecordC MapTo(type_identity<StoredRecordC>, const m::ServiceRecordC&, const Mapper&);

m::ServiceRecordK MapTo(type_identity<m::ServiceRecordK>, const StoredRecordD&, const Mapper&);
StoredRecordD MapTo(type_identity<StoredRecordD>, const m::ServiceRecordK&, const Mapper&);

m::ProgrammeModel MapTo(type_identity<m::ProgrammeModel>, const ProgrammeEntity&, const Mapper&);
ProgrammeEntity MapTo(type_identity<ProgrammeEntity>, const m::ProgrammeModel&, const Mapper&);

m::LinkModel MapTo(type_identity<m::LinkModel>, const StoredLinkRecord&, const Mapper&);
StoredLinkRecord MapTo(type_identity<StoredLinkRecord>, const m::LinkModel&, const Mapper&);

m::ServiceRecordM MapTo(type_identity<m::ServiceRecordM>, const StoredRecordE&, const Mapper&);
StoredRecordE MapTo(type_identity<StoredRecordE>, const m::ServiceRecordM&, const Mapper&);

// Throws NotSupportedError for a kind other than 1 or 4, and the JSON reader's error for a
// payload that is not the kind's type.
m::ServiceRecordF MapTo(type_identity<m::ServiceRecordF>, const StoredRecordF&, const Mapper&);
// Refuses (NotSupportedError) a kind that could not be read back, or a value of another type
// than the kind says, so that no row is written that breaks the reads of its table.
StoredRecordF MapTo(type_identity<StoredRecordF>, const m::ServiceRecordF&, const Mapper&);

// The content kind of a playlist item: 2 when its address looks like on-demand content and it
// has both numbers (not negative), 1 when it only looks like on-demand content, else 0.
m::ContentKind ContentKindOf(const m::ChannelModel& model);

// Whether an address names on-demand content (case-insensitive). An absent text does not match.
bool ContentPatternMatches(const std::optional<std::string>& text);

// A programme's texts and times as a JSON snapshot record.
std::string ProgrammeSnapshotJson(const m::ProgrammeModel& programme);

} // namespace tavlo::data
