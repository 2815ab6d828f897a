# Numeric routines: histogram counting and box statistics at 1e6 values.
if(benchmark_FOUND)
  add_executable(bench_numeric ${CMAKE_CURRENT_LIST_DIR}/bench_numeric.cpp)
  target_link_libraries(bench_numeric PRIVATE korvane::numeric benchmark::benchmark)
endif()
# The polar gallery lives in this area's list; the chart list holds the Cartesian one.
include(${CMAKE_CURRENT_LIST_DIR}/polar.cmake)
