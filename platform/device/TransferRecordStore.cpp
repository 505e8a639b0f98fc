/*
 * Stores each unfinished task as lines of key=value text named after its identifier, and reads
 * them all back in Load. Save writes a temporary file and renames it over the record, so a failed
 * write leaves the earlier record in place. Parse decides what counts as readable; Load removes a
 * record it rejects together with its partial body.
 */
#include "platform/device/TransferRecordStore.h"

#include "platform/base/OwnerOnlyFiles.h"

#include <algorithm>
#include <charconv>
#include <fstream>
#include <map>
#include <stdexcept>
#include <system_error>

namespace tavlo::device {
namespace fs = std::filesystem;
namespace {

constexpr std::string_view kRecordExtension = ".task";

// The whole text must be one number that fits: "12" passes, while "", "12x" and an overflowing
// value give none. A minus sign is accepted, so callers check the range themselves.
std::optional<std::int64_t> ParseNumber(std::string_view text)
{
    std::int64_t value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    if (error != std::errc() || end != text.data() + text.size())
        return std::nullopt;
    return value;
}

std::optional<TransferRecord> Parse(std::uint64_t identifier, std::istream& in)
{
    std::map<std::string, std::string, std::less<>> fields;
    std::string line;
    while (std::getline(in, line)) {
        const auto equals = line.find('=');
        if (equals == std::string::npos)
            continue;
        fields[line.substr(0, equals)] = line.substr(equals + 1);
    }
    TransferRecord record;
    record.Identifier = identifier;
    const auto kind = fields.find("kind");
    const auto address = fields.find("address");
    if (kind == fields.end() || address == fields.end() || address->second.empty())
        return std::nullopt;
    if (kind->second == "download")
        record.Kind = TransferTaskKind::Download;
    else if (kind->second == "data")
        record.Kind = TransferTaskKind::Data;
    else
        return std::nullopt;
    record.Address = address->second;
    // A missing or empty value means no earliest time. One that is present but malformed or out of
    // range rejects the whole record, since the DateTime is built only from ticks within 0 to
    // kMaxTicks.
    if (const auto begin = fields.find("earliest");
        begin != fields.end() && !begin->second.empty()) {
        const auto ticks = ParseNumber(begin->second);
        if (!ticks || *ticks < 0 || *ticks > base::DateTime::kMaxTicks)
            return std::nullopt;
        record.EarliestBegin = base::DateTime(*ticks, base::DateTimeKind::Utc);
    }
    return record;
}

} // namespace

TransferRecordStore::TransferRecordStore(fs::path folder) : folder_(std::move(folder))
{
    base::OwnerOnlyFiles::CreateFolder(folder_);
}

std::vector<TransferRecord> TransferRecordStore::Load()
{
    std::vector<TransferRecord> records;
    for (const auto& entry : fs::directory_iterator(folder_)) {
        const auto name = entry.path().filename().string();
        // Also passes over partial bodies and leftover "7.task.new" files, which end differently.
        if (!name.ends_with(kRecordExtension))
            continue;
        const auto number =
            ParseNumber(std::string_view(name).substr(0, name.size() - kRecordExtension.size()));
        // A name that is not a positive number is left alone, not deleted.
        if (!number || *number <= 0)
            continue;
        const auto identifier = static_cast<std::uint64_t>(*number);
        std::ifstream in(entry.path());
        auto record = Parse(identifier, in);
        if (record)
            records.push_back(std::move(*record));
        else
            Remove(identifier);
    }
    // Directory order is unspecified. Comparing numbers puts 9 before 10, which sorting by file
    // name would not.
    std::sort(records.begin(), records.end(),
              [](const auto& a, const auto& b) { return a.Identifier < b.Identifier; });
    return records;
}

void TransferRecordStore::Save(const TransferRecord& record)
{
    // A line break would end the value early and let the rest be read as another field: an address
    // ending in "\nkind=data" would override the kind written above it.
    if (record.Address.find_first_of("\r\n") != std::string::npos)
        throw std::invalid_argument("a transfer address holds a line break");
    const auto path = RecordPath(record.Identifier);
    auto temporary = path;
    temporary += ".new";
    {
        std::ofstream out(temporary, std::ios::trunc);
        out << "kind=" << (record.Kind == TransferTaskKind::Download ? "download" : "data") << '\n'
            << "address=" << record.Address << '\n'
            << "earliest="
            << (record.EarliestBegin
                    ? std::to_string(record.EarliestBegin->ToUniversalTime().Ticks())
                    : std::string())
            << '\n';
        // Buffered output may fail only when it is written out, so the flush has to come before
        // the check. The enclosing block then closes the file ahead of the rename.
        out.flush();
        if (!out)
            throw std::runtime_error("cannot write the transfer record " + temporary.string());
    }
    fs::rename(temporary, path);
}

// Errors are dropped, so removing an identifier without a record or partial file does nothing.
void TransferRecordStore::Remove(std::uint64_t identifier)
{
    std::error_code ignored;
    fs::remove(RecordPath(identifier), ignored);
    fs::remove(PartialPath(identifier), ignored);
}

fs::path TransferRecordStore::PartialPath(std::uint64_t identifier) const
{
    return folder_ / (std::to_string(identifier) + ".part");
}

fs::path TransferRecordStore::RecordPath(std::uint64_t identifier) const
{
    return folder_ / (std::to_string(identifier) + std::string(kRecordExtension));
}

} // namespace tavlo::device
