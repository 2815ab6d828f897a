# Chart layer: the gallery (one image per feature, to look at) and the benchmarks.
add_executable(chart_gallery ${CMAKE_CURRENT_LIST_DIR}/gallery.cpp)
target_link_libraries(chart_gallery PRIVATE korvane::chart Qt5::Gui)

add_executable(bench_chart_line ${CMAKE_CURRENT_LIST_DIR}/chart_line_bench.cpp)
target_link_libraries(bench_chart_line PRIVATE korvane::chart Qt5::Gui)

add_executable(bench_chart_export ${CMAKE_CURRENT_LIST_DIR}/chart_export_bench.cpp)
target_link_libraries(bench_chart_export PRIVATE korvane::chart Qt5::Gui)
