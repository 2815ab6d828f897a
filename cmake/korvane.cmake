# korvane_library(<name> SOURCES ... DEPS ...)
#   One static library per folder, namespaced korvane::<name>; its headers are included
#   from the repository root ("chart/figure.h"), or once installed from include/korvane.
#   Wrap a header-only dependency that no header of the folder includes in
#   $<BUILD_INTERFACE:...>, so that the installed package does not ask for it.
function(korvane_library name)
  cmake_parse_arguments(K "" "" "SOURCES;DEPS" ${ARGN})
  set(include_dirs $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}>
                   $<INSTALL_INTERFACE:${CMAKE_INSTALL_INCLUDEDIR}/korvane>)
  if(K_SOURCES)
    add_library(korvane_${name} STATIC ${K_SOURCES})
    target_include_directories(korvane_${name} PUBLIC ${include_dirs})
    target_link_libraries(korvane_${name} PUBLIC ${K_DEPS})
    target_compile_features(korvane_${name} PUBLIC cxx_std_17)
  else()  # headers only, so far
    add_library(korvane_${name} INTERFACE)
    target_include_directories(korvane_${name} INTERFACE ${include_dirs})
    target_link_libraries(korvane_${name} INTERFACE ${K_DEPS})
    target_compile_features(korvane_${name} INTERFACE cxx_std_17)
  endif()
  add_library(korvane::${name} ALIAS korvane_${name})
endfunction()

# Every .cpp below the calling folder, except main.cpp.
function(korvane_sources out)
  file(GLOB_RECURSE found CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  list(FILTER found EXCLUDE REGEX "/main\\.cpp$")
  set(${out} ${found} PARENT_SCOPE)
endfunction()

# korvane_test(<name> SOURCES ... DEPS ...)
#   A GoogleTest program run under CTest with a QApplication on the offscreen platform.
#   Each TEST becomes one CTest case.
set(KORVANE_XDG_RUNTIME ${CMAKE_BINARY_DIR}/xdg-runtime)
file(MAKE_DIRECTORY ${KORVANE_XDG_RUNTIME})
file(CHMOD ${KORVANE_XDG_RUNTIME} DIRECTORY_PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE)
set(KORVANE_TEST_ENV
    "QT_QPA_PLATFORM=offscreen"
    "XDG_RUNTIME_DIR=${KORVANE_XDG_RUNTIME}"
    "LSAN_OPTIONS=print_suppressions=0")

function(korvane_test name)
  cmake_parse_arguments(K "" "" "SOURCES;DEPS" ${ARGN})
  if(NOT K_SOURCES)
    return()
  endif()
  add_executable(${name} ${K_SOURCES})
  target_link_libraries(${name} PRIVATE korvane_test_main ${K_DEPS} GTest::gtest GTest::gmock)
  include(GoogleTest)
  gtest_discover_tests(${name}
    DISCOVERY_MODE PRE_TEST
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES ENVIRONMENT "${KORVANE_TEST_ENV}" TIMEOUT 300)
endfunction()
