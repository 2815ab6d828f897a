# The command line against the window's run, through the real program.
add_executable(bench_cli ${CMAKE_CURRENT_LIST_DIR}/bench_cli.cpp)
target_link_libraries(bench_cli PRIVATE korvane::app)
add_dependencies(bench_cli korvane)
target_compile_definitions(bench_cli PRIVATE KORVANE_EXE="$<TARGET_FILE:korvane>")

# The first chart of a fresh process per kind, 1,000,000 and 5,000,000 rows, against the
# parsing floor of the same file.
add_executable(bench_fresh ${CMAKE_CURRENT_LIST_DIR}/bench_fresh.cpp)
add_dependencies(bench_fresh korvane)
target_compile_definitions(bench_fresh PRIVATE KORVANE_EXE="$<TARGET_FILE:korvane>")
