# Wind-rose library: the sector histogram at 1e7 samples against plain loops over the same
# samples, and the Weibull fit at 1e6 values.
if(benchmark_FOUND)
  add_executable(bench_zephra ${CMAKE_CURRENT_LIST_DIR}/bench_zephra.cpp)
  target_link_libraries(bench_zephra PRIVATE korvane::zephra benchmark::benchmark)
endif()
