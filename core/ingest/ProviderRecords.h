/*
 * Carries provider data as plain values, with no methods, checks or shared state. An unset
 * optional text stays distinct from an empty one, while the plain numbers and the flag start at 0
 * or false and cannot show that they were never filled. Some types have identical field lists (C
 * and K, D and F, M and P, N and O, the four wrappers) yet are unrelated to the compiler, so one
 * becomes another only by copying field by field.
 */
#pragma once

#include "platform/base/DateTime.h"
#include "platform/base/Guid.h"

#include <cstdint>
#include <optional>
#include <string>

namespace tavlo::ingest {

// The plain records of the ingestion layer's provider contracts. Fields are created empty; the
// records have no equality of their own (compare addresses). Several share a layout with
// records of the API client and with service models.

// A date with the offset it was written in, in minutes.
struct DateWithOffset {
    // Nothing ties the two fields together: shifting Time leaves OffsetMinutes as it was, so code
    // that changes one must keep the other in step.
    base::DateTime Time;
    // Signed, so offsets on both sides of zero fit: five and a half hours is 330 or -330.
    std::int16_t OffsetMinutes = 0;
};

class ProviderRecordA {
public:
    std::optional<std::string> Text;
    std::int64_t Value = 0;
    base::Guid Id;
};

class ProviderRecordB {
public:
    std::optional<std::string> Text1;
    std::optional<std::string> Text2;
};

class ProviderRecordC {
public:
    std::optional<std::string> Text1;
    std::optional<std::string> Text2;
    std::optional<std::string> Text3;
    std::optional<std::string> Text4;
};

class ProviderRecordD {
public:
    std::optional<std::string> Text1;
    std::optional<std::string> Text2;
    std::optional<std::string> Text3;
};

class ProviderRecordE {
public:
    std::optional<std::string> Text;
    std::int64_t Value1 = 0;
    std::int64_t Value2 = 0;
    // Holds 0 to 65535; a number outside that range wraps on conversion, so 65536 would be stored
    // as 0.
    std::uint16_t Code = 0;
    bool Flag = false;
    // Can be unset, unlike the flag and the numbers above, so test it before reading.
    std::optional<base::DateTime> Time;
    base::Guid Id;
};

class ProviderRecordF {
public:
    std::optional<std::string> Text1;
    std::optional<std::string> Text2;
    std::optional<std::string> Text3;
};

class ProviderRecordG {
public:
    std::int32_t Integer1 = 0;
    std::optional<std::string> Text1;
    std::optional<std::string> Text2;
    std::optional<std::string> Text3;
    double Number1 = 0;
    std::int64_t Value = 0;
    std::optional<std::string> Text4;
    std::optional<std::string> Text5;
    std::optional<std::string> Text6;
    double Number2 = 0;
    std::int32_t Integer2 = 0;
    std::optional<std::string> Text7;
    std::optional<std::string> Text8;
    std::optional<std::string> Text9;
};

class ProviderRecordH {
public:
    std::optional<std::string> Text1, Text2, Text3, Text4, Text5, Text6, Text7, Text8, Text9,
        Text10, Text11, Text12, Text13, Text14, Text15, Text16, Text17, Text18, Text19, Text20,
        Text21;
};

class ProviderRecordI {
public:
    std::optional<std::string> Text1;
    std::optional<std::string> Text2;
    std::optional<std::string> Text3;
    std::optional<std::string> Text4;
    std::optional<std::string> Text5;
    std::int64_t Value1 = 0;
    std::int64_t Value2 = 0;
    std::optional<std::string> Text6;
};

// Matches ProviderRecordG up to Number1, then has the 32-bit Integer2 where that record has the
// 64-bit Value. The integer numbering shifts from there: Integer2 in G sits where Integer3 sits
// here, so copying by equal names would mix up positions.
class ProviderRecordJ {
public:
    std::int32_t Integer1 = 0;
    std::optional<std::string> Text1;
    std::optional<std::string> Text2;
    std::optional<std::string> Text3;
    double Number1 = 0;
    std::int32_t Integer2 = 0;
    std::optional<std::string> Text4;
    std::optional<std::string> Text5;
    std::optional<std::string> Text6;
    double Number2 = 0;
    std::int32_t Integer3 = 0;
    std::optional<std::string> Text7;
    std::optional<std::string> Text8;
    std::optional<std::string> Text9;
    std::optional<base::DateTime> Time;
    std::optional<std::string> Text10;
    std::optional<std::string> Text11;
    std::optional<std::string> Text12;
};

class ProviderRecordK {
public:
    std::optional<std::string> Text1;
    std::optional<std::string> Text2;
    std::optional<std::string> Text3;
    std::optional<std::string> Text4;
};

class ProviderWrapperA {
public:
    std::optional<std::string> Text;
};

class ProviderWrapperB {
public:
    std::optional<std::string> Text;
};

class ProviderWrapperC {
public:
    std::optional<std::string> Text;
};

class ProviderWrapperD {
public:
    std::optional<std::string> Text;
};

class ProviderRecordL {
public:
    std::optional<std::string> Text;
    std::int64_t Value1 = 0;
    std::int64_t Value2 = 0;
    std::uint16_t Code = 0;
};

class ProviderRecordM {
public:
    std::optional<std::string> Text1;
    std::optional<std::string> Text2;
    std::int64_t Value = 0;
    std::optional<std::string> Text3;
    std::optional<std::string> Text4;
};

class ProviderRecordN {
public:
    std::int64_t Value = 0;
    // Held directly rather than as an optional, so the record itself cannot say that no date was
    // given.
    DateWithOffset Time;
    std::optional<std::string> Text;
};

class ProviderRecordO {
public:
    std::int64_t Value = 0;
    DateWithOffset Time;
    std::optional<std::string> Text;
};

class ProviderRecordP {
public:
    std::optional<std::string> Text1;
    std::optional<std::string> Text2;
    std::int64_t Value = 0;
    std::optional<std::string> Text3;
    std::optional<std::string> Text4;
};

} // namespace tavlo::ingest
