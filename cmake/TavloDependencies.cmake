# Every outside library comes from Debian's packages (scripts/setup installs them).
find_package(PkgConfig REQUIRED)
find_package(Threads REQUIRED)
find_package(Boost 1.81 REQUIRED)
find_package(spdlog REQUIRED)
find_package(fmt REQUIRED)

if(TAVLO_BUILD_TESTS)
  find_package(GTest REQUIRED)
endif()
if(TAVLO_BUILD_BENCH)
  find_package(benchmark QUIET)
endif()

# Asio is header-only; these keep its build settings the same in every translation unit.
add_library(tavlo_asio INTERFACE)
target_link_libraries(tavlo_asio INTERFACE Boost::headers Threads::Threads)
target_compile_definitions(tavlo_asio INTERFACE BOOST_ASIO_NO_DEPRECATED)
