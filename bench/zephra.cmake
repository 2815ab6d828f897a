# Wind-rose library: the sector histogram at 1e7 samples against plain loops over the same
# samples, and the Weibull fit at 1e6 values.
if(benchmark_FOUND)
  add_executable(bench_zephra ${CMAKE_CURRENT_LIST_DIR}/bench_zephra.cpp)
  target_link_libraries(bench_zephra PRIVATE korvane::zephra benchmark::benchmark)
endif()

# Wind-rose gallery: bar and box roses of a wind series, written into a given folder.
add_executable(gallery_zephra ${CMAKE_CURRENT_LIST_DIR}/gallery_zephra.cpp)
target_link_libraries(gallery_zephra PRIVATE korvane::zephra Qt5::Gui)
