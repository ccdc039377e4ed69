# The benchmarks: both sides of every ratio, the measured code and its limit,
# compiled in this one target with one set of flags (the configuration's and
# the portable code's), so that a ratio never compares two optimisations
# (the one floor printed beside a ratio, scalar_store_vs_store, turns
# vectorising off for its loop on purpose). The measured code is compiled
# here from its sources rather than linked from the programs' libraries,
# which carry flags of their own.
set(BENCH_FLAGS ${PORTABLE_FLAGS})
add_executable(benchmarks bench/main.cpp bench/evaluate_bench.cpp bench/library_bench.cpp
  demos/gradients.cpp demos/ring_frame.cpp ${EVALUATION_SOURCES} ${GFX_SOURCES} gfx/form_common.cpp ${PC_SHARED_SOURCES} ${PC_MACHINE_SOURCES})
target_compile_options(benchmarks PRIVATE ${BENCH_FLAGS})
target_link_libraries(benchmarks PRIVATE benchmark::benchmark)

# The flags every source of the target is compiled with, printed by the
# benchmarks: the configuration's and the target's.
string(TOUPPER "${CMAKE_BUILD_TYPE}" BENCH_CONFIG)
string(JOIN " " BENCH_FLAGS_TEXT ${CMAKE_CXX_COMPILER_ID} ${CMAKE_CXX_COMPILER_VERSION} ${CMAKE_CXX_FLAGS}
  ${CMAKE_CXX_FLAGS_${BENCH_CONFIG}} ${BENCH_FLAGS})
target_compile_definitions(benchmarks PRIVATE DATA_DIR="${CMAKE_SOURCE_DIR}/data"
  BENCH_FLAGS_TEXT="${BENCH_FLAGS_TEXT}")

# Refuses a benchmark whose sides could be built differently: a source with
# flags of its own, or code linked from another of our targets.
get_target_property(bench_sources benchmarks SOURCES)
foreach(source ${bench_sources})
  foreach(property COMPILE_OPTIONS COMPILE_FLAGS COMPILE_DEFINITIONS INCLUDE_DIRECTORIES)
    get_source_file_property(value ${source} ${property})
    if(value)
      message(FATAL_ERROR "benchmarks: ${source} has ${property} of its own; "
        "both sides of a ratio are compiled with BENCH_FLAGS only")
    endif()
  endforeach()
endforeach()
get_target_property(bench_libraries benchmarks LINK_LIBRARIES)
foreach(library ${bench_libraries})
  if(TARGET ${library})
    get_target_property(imported ${library} IMPORTED)
    if(NOT imported)
      message(FATAL_ERROR "benchmarks: ${library} is compiled apart from the limits; "
        "add its sources to the benchmarks target instead")
    endif()
  endif()
endforeach()
