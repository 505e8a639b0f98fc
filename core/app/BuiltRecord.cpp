/*
 * Collects items and pairs in lists of its own and writes the two single values straight into one
 * record, which Build completes and hands out.
 */
#include "core/app/BuiltRecord.h"

namespace tavlo::app {

BuiltRecordBuilder::BuiltRecordBuilder()
    : record_(std::make_shared<BuiltRecord>()), items_(std::make_shared<std::vector<std::any>>()),
      pairs_(std::make_shared<std::vector<ReferencePair>>())
{}

BuiltRecordBuilder BuiltRecordBuilder::Create()
{
    return BuiltRecordBuilder();
}

BuiltRecordBuilder& BuiltRecordBuilder::AddItem(std::any item)
{
    items_->push_back(std::move(item));
    return *this;
}

BuiltRecordBuilder& BuiltRecordBuilder::AddPair(std::any first, std::any second)
{
    pairs_->push_back(ReferencePair{std::move(first), std::move(second)});
    return *this;
}

void BuiltRecordBuilder::SetPrimary(std::any value)
{
    record_->Primary = std::move(value);
}

void BuiltRecordBuilder::SetSecondary(std::any value)
{
    record_->Secondary = std::move(value);
}

std::shared_ptr<BuiltRecord> BuiltRecordBuilder::Build()
{
    // Until here the record's list pointers are null. A second Build returns the same object, so
    // setters called after the first also change the record already handed out.
    record_->Items = items_;
    record_->Pairs = pairs_;
    return record_;
}

} // namespace tavlo::app
