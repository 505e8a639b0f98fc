#include "testing/TempDir.h"

#include <gtest/gtest.h>

#include <cstdlib>

// Every test binary runs with its XDG folders in a temporary folder, so nothing a test does
// touches the user's own files.
int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    tavlo::testing::TempDir home("tavlo-home");
    for (const auto& [variable, folder] :
         {std::pair{"XDG_DATA_HOME", "data"}, std::pair{"XDG_CACHE_HOME", "cache"},
          std::pair{"XDG_STATE_HOME", "state"}, std::pair{"XDG_CONFIG_HOME", "config"}}) {
        const auto path = home / folder;
        std::filesystem::create_directories(path);
        ::setenv(variable, path.c_str(), 1);
    }
    ::setenv("HOME", home.Path().c_str(), 1);
    return RUN_ALL_TESTS();
}
