target_link_libraries(${name} PRIVATE project test_support)
