#pragma once

#include <string_view>
#include <vector>

namespace tavlo::app::detail {

// One text table as the build embedded it: the culture ("" for the neutral texts) and the
// table's JSON text (an object of key to text).
struct EmbeddedTextTable {
    std::string_view Culture;
    std::string_view Json;
};

// Every embedded table, the neutral one among them; defined by the generated source.
const std::vector<EmbeddedTextTable>& EmbeddedTextTables();

} // namespace tavlo::app::detail
