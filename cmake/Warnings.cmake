# Every target of the project builds with the same strict warnings, as errors.
add_library(quellary_warnings INTERFACE)
target_compile_options(quellary_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror)

# GCC 12's optimiser raises false positives at -O2/-O3 on std::variant copies and inlined string and handle code
# (maybe-uninitialized, restrict, use-after-free). They are kept as warnings in optimised builds only; the Debug
# and sanitizer builds still treat them as errors.
if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(quellary_warnings INTERFACE
        $<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-Wno-error=maybe-uninitialized -Wno-error=restrict -Wno-error=use-after-free>)
endif()
