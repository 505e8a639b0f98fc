# How the build stays fast on a small machine: sources compiled in batches, a fast linker.

# Sources are compiled eight to a translation unit: the headers every source shares (Asio's
# coroutines, the standard library, GoogleTest) are then parsed and instantiated once per batch
# instead of once per file, which halves a cold build. So a name local to a source file (in an
# anonymous namespace, or static) must be unique among the sources of its folder.
option(TAVLO_UNITY_BUILD "Compile the sources of a target in batches of eight" ON)
set(CMAKE_UNITY_BUILD ${TAVLO_UNITY_BUILD})
set(CMAKE_UNITY_BUILD_BATCH_SIZE 8)
if(TAVLO_UNITY_BUILD AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # In a batch every source is an included file, and GCC then reports each type of an anonymous
  # namespace used in a coroutine frame or a template, as it would for a header.
  list(APPEND TAVLO_WARNINGS -Wno-subobject-linkage)
endif()

# mold links the large test binaries more than ten times faster than the default ld.bfd (40 s
# to 3 s for the view models' tests); lld is the next best.
include(CheckLinkerFlag)
check_linker_flag(CXX -fuse-ld=mold TAVLO_LINKER_MOLD)
if(TAVLO_LINKER_MOLD)
  add_link_options(-fuse-ld=mold)
else()
  check_linker_flag(CXX -fuse-ld=lld TAVLO_LINKER_LLD)
  if(TAVLO_LINKER_LLD)
    add_link_options(-fuse-ld=lld)
  endif()
endif()
