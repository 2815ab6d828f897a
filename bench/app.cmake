# The command line against the window's run, through the real program.
add_executable(bench_cli ${CMAKE_CURRENT_LIST_DIR}/bench_cli.cpp)
target_link_libraries(bench_cli PRIVATE korvane::app)
add_dependencies(bench_cli korvane)
target_compile_definitions(bench_cli PRIVATE KORVANE_EXE="$<TARGET_FILE:korvane>")
