# The hardening Windows has, for the programs and everything linked into
# them: address-space randomisation with high entropy and data execution
# prevention (flags in the PE header, which binutils sets by default only in
# newer releases), the stack protector with checked buffer functions (its
# run-time library linked in), and Control Flow Guard where the compiler
# can emit it (Debian's GCC 12 cannot; clang-based mingw can).
include(CheckCXXCompilerFlag)
add_compile_options($<$<NOT:$<CONFIG:Debug>>:-D_FORTIFY_SOURCE=2>
                    -D_GLIBCXX_ASSERTIONS -fstack-protector-strong)
add_link_options(-fstack-protector-strong
                 LINKER:--dynamicbase LINKER:--high-entropy-va LINKER:--nxcompat)
check_cxx_compiler_flag(-mguard=cf ZELOMAR_HAVE_CFG)
if(ZELOMAR_HAVE_CFG)
  add_compile_options(-mguard=cf)
  add_link_options(-mguard=cf)
endif()
