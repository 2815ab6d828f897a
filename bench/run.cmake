# Run layer: the chart pipeline of a run (read, reshape, draw, save) without the window.
add_executable(bench_run ${CMAKE_CURRENT_LIST_DIR}/bench_run.cpp)
target_link_libraries(bench_run PRIVATE korvane::run Qt5::Gui)

# The WindRose run: 1e6 rows at 100 dpi against reading, 1e5 rows at 3000 dpi against encoding.
add_executable(bench_windrose ${CMAKE_CURRENT_LIST_DIR}/bench_windrose.cpp)
target_link_libraries(bench_windrose PRIVATE korvane::run Qt5::Gui)
