#pragma once

#include <filesystem>

namespace tavlo {

// The demo playlist's folder: the one installed beside the binary (`<prefix>/share/tavlo/demo`
// for `<prefix>/bin/tavlo`), else the one in the source tree the binary was built from.
std::filesystem::path BundledDemoFolder();

} // namespace tavlo
