# The runner itself, a minimal X program showing the same picture, and the
# hook that notes when either has its picture on the server.
add_executable(show_picture show_picture.cpp)
target_link_libraries(show_picture PRIVATE dib X11)
add_library(first_paint_hook MODULE first_paint_hook.cpp)
target_link_libraries(first_paint_hook PRIVATE X11 ${CMAKE_DL_LIBS})
add_dependencies(${name} zelomar show_picture first_paint_hook demo_project)
target_link_libraries(${name} PRIVATE gui_harness test_support project)
target_compile_definitions(${name} PRIVATE
  ZELOMAR_PATH="$<TARGET_FILE:zelomar>"
  SHOW_PICTURE_PATH="$<TARGET_FILE:show_picture>"
  FIRST_PAINT_HOOK_PATH="$<TARGET_FILE:first_paint_hook>"
  ZELOMAR_DEMO_DIR="${CMAKE_BINARY_DIR}/examples/demo")
