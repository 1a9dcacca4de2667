target_link_libraries(${name} PRIVATE picture dib)
