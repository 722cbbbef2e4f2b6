# Every target of the project builds with the same strict warnings, as errors.
add_library(quellary_warnings INTERFACE)
target_compile_options(quellary_warnings INTERFACE
    -Wall -Wextra -Wpedantic -Wshadow -Wconversion -Werror)
