target_link_libraries(${name} PRIVATE platform_desktop test_support)
