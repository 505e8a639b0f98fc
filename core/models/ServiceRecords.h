#pragma once

#include "core/models/IdentifiableModel.h"
#include "platform/base/DateTime.h"

#include <any>
#include <string>
#include <variant>

namespace tavlo::models {

// The smaller service records. They carry data only; the few computed members are noted.

class ServiceRecordA : public IdentifiableModel {
public:
    std::int32_t Integer1 = 0;
    // The record's kind, compared by the store as an integer.
    std::int32_t Integer2 = 0;
    std::optional<base::DateTime> UpdatedAt;
    std::optional<std::string> Text;
};

class ServiceRecordB : public IdentifiableModel {
public:
    std::optional<std::string> Text;
};

class ServiceRecordC : public IdentifiableModel {
public:
    std::optional<std::string> Text1;
    std::optional<std::string> Text2;
    std::optional<std::string> Text3;
    double Number1 = 0;
    std::int64_t Value = 0;
    std::optional<std::string> Text4;
    std::optional<std::string> Text5;
    std::optional<std::string> Text6;
    double Number2 = 0;
    std::int32_t Integer = 0;
    std::optional<std::string> Text7;
    std::optional<std::string> Text8;
    std::optional<std::string> Text9;
    std::optional<std::string> Text10;

    // White space counts as text.
    bool HasText5() const { return Text5 && !Text5->empty(); }
};

class ServiceRecordJ : public IdentifiableModel {
public:
    std::optional<std::string> Text1;
    std::optional<std::string> Text2;

    std::string DisplayText() const { return Text1 ? *Text1 : std::string("ServiceRecordJ"); }
};

// Two numbers; equal only to itself.
class IntegerPair {
public:
    std::int32_t First = 0;
    std::int32_t Second = 0;
};

// Two texts and two times; equal only to itself.
class ServiceRecordL {
public:
    std::optional<std::string> Text1;
    std::optional<std::string> Text2;
    base::DateTime Value1;
    base::DateTime Value2;
};

class FlaggedValue {
public:
    std::any Value;
    bool Flag = false;
};

class ServiceMarkerA {};
class ServiceMarkerB {};

// Kind values of ServiceRecordF and the type each one's value is stored as.
inline constexpr std::int32_t kRecordFKindPair = 1;
inline constexpr std::int32_t kRecordFKindSnapshot = 4;

class ServiceRecordF : public IdentifiableModel {
public:
    // An IntegerPair for kind 1, a ServiceRecordL for kind 4; stored as JSON text.
    std::variant<std::monostate, IntegerPair, ServiceRecordL> Value;
    std::int32_t Kind = 0;
    std::optional<base::DateTime> UpdatedAt;
};

class ServiceRecordK : public IdentifiableModel {
public:
    std::optional<std::string> Text1;
    std::optional<std::string> Text2;
    // The key that ReferenceText names.
    std::optional<std::string> Text3;
    std::optional<std::string> Text4;
    // 0 = 24 hours, 1 = 7 days, 2 = 30 days.
    std::optional<std::int32_t> Period;
    std::string ReferenceText() const;
    std::int32_t Integer = 0;
    // The moment from which the period runs.
    std::optional<base::DateTime> Time;
    std::optional<base::DateTime> UpdatedAt;
    std::optional<std::string> Text5;
    std::optional<std::string> Text6;
};

class ServiceRecordM : public IdentifiableModel {
public:
    std::optional<std::string> Text1;
    std::int32_t Integer = 0;
    std::optional<std::string> Text2;
    std::optional<std::string> Text3;
    std::optional<base::DateTime> UpdatedAt;
    bool Flag = false;
    // The record this one belongs to.
    std::optional<base::Guid> OwnerId;
    std::optional<std::string> Text4;
    std::optional<std::int32_t> OptionalInteger;

    bool HasOptionalInteger() const { return OptionalInteger.has_value(); }
};

} // namespace tavlo::models
