#pragma once

#include "core/app/PlainRecords.h"

#include <any>
#include <memory>
#include <vector>

namespace tavlo::app {

// A record that BuiltRecordBuilder fills. Items and Pairs are shared with the builder that
// built the record: items the builder adds later show here too.
class BuiltRecord {
public:
    BuiltRecord() = default;
    explicit BuiltRecord(std::any primary) : Primary(std::move(primary)) {}

    std::any Primary;
    std::shared_ptr<std::vector<std::any>> Items;
    std::any Secondary;
    std::shared_ptr<std::vector<ReferencePair>> Pairs;
};

// Builds one BuiltRecord: Create, any number of AddItem/AddPair/SetPrimary/SetSecondary, Build.
class BuiltRecordBuilder {
public:
    static BuiltRecordBuilder Create();

    BuiltRecordBuilder& AddItem(std::any item);
    BuiltRecordBuilder& AddPair(std::any first, std::any second);
    void SetPrimary(std::any value);
    void SetSecondary(std::any value);
    // The record, referring to this builder's own lists (they are not copied).
    std::shared_ptr<BuiltRecord> Build();

private:
    BuiltRecordBuilder();

    std::shared_ptr<BuiltRecord> record_;
    std::shared_ptr<std::vector<std::any>> items_;
    std::shared_ptr<std::vector<ReferencePair>> pairs_;
};

} // namespace tavlo::app
