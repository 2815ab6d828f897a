# Table layer: CSV reading against a memchr + from_chars floor, date-time conversion, peak RSS.
add_executable(bench_csv ${CMAKE_CURRENT_SOURCE_DIR}/bench_csv.cpp)
target_link_libraries(bench_csv PRIVATE korvane::table)
