target_link_libraries(${name} PRIVATE runner_core platform_headless test_support)
