# Polar gallery: writes the polar images into the folder given as its argument.
add_executable(gallery_polar ${CMAKE_CURRENT_LIST_DIR}/gallery_polar.cpp)
target_link_libraries(gallery_polar PRIVATE korvane::chart)
