#pragma once

#include "platform/base/DateTime.h"
#include "platform/base/Guid.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace tavlo::ingest {

// Keyed records of the backend that share the parsed records' module; the parsers produce none
// of them. They only carry data.

class KeyedRecordA {
public:
    base::Guid Key;
    std::optional<std::string> Text;
    std::int32_t Number = 0;
    std::int64_t Value = 0;
};

// Same shape as GuideChannel.
class KeyedRecordB {
public:
    base::Guid Key;
    std::optional<std::string> Text1;
    std::optional<std::string> Text2;
    std::optional<std::string> Text3;
};

class KeyedRecordC {
public:
    base::Guid Key;
    std::optional<std::string> Text1;
    std::optional<std::string> Text2;
    std::optional<std::string> Text3;
    std::optional<std::string> Text4;
};

class KeyedRecordD {
public:
    base::Guid Key;
    std::optional<std::string> Text1;
    std::int64_t Value1 = 0;
    std::int64_t Value2 = 0;
    std::uint16_t Code = 0;
    bool Flag = false;
    std::optional<std::string> Text2;
    std::optional<std::string> Text3;
    std::int64_t Value3 = 0;
    base::Guid Pair1;
    base::Guid Pair2;
};

class KeyedRecordE {
public:
    base::Guid Key;
    std::optional<std::string> Text1;
    std::optional<std::string> Text2;
    std::int64_t Value1 = 0;
    std::int64_t Value2 = 0;
};

class LoadProgress {
public:
    double Progress = 0;
    std::int64_t ValueA = 0;
    std::int64_t ValueB = 0;
};

class BackendRecordA {
public:
    std::int32_t Number = 0;
    std::optional<std::int32_t> OptionalNumber;
    std::optional<std::string> Text;
};

// Two references, for callers that need to pass a pair of records as one.
template <typename T1, typename T2> class ReferencePair {
public:
    std::shared_ptr<T1> Item1;
    std::shared_ptr<T2> Item2;
};

} // namespace tavlo::ingest
