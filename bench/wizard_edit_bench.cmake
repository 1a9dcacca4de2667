target_link_libraries(${name} PRIVATE wizard_core platform_headless test_support)
