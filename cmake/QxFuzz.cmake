# libFuzzer targets (QX_FUZZ=ON, clang). Every library of ours is built with coverage and the
# sanitizers, so a target links the libraries it fuzzes, as the programs do, instead of naming their
# sources: moving a file cannot break it. Each target is also a CTest test (label "fuzz") that runs
# every input of its seeds and of the corpus kept beside them once: a target that no longer links or
# builds, or an input that once crashed, fails the suite.
if(QX_FUZZ)
    add_compile_options(-fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all
                        -fno-omit-frame-pointer)
    add_link_options(-fsanitize=address,undefined)
endif()

# qx_add_fuzzer(<name> INPUTS dir... [LIBS ...] [ENVIRONMENT VAR=value ...])
function(qx_add_fuzzer name)
    cmake_parse_arguments(F "" "" "INPUTS;LIBS;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${name}.cpp)
    target_link_options(${name} PRIVATE -fsanitize=fuzzer)
    target_link_libraries(${name} PRIVATE qx_defaults ${F_LIBS})
    list(TRANSFORM F_INPUTS PREPEND ${CMAKE_CURRENT_SOURCE_DIR}/)
    add_test(NAME ${name}_replay COMMAND ${name} -runs=0 ${F_INPUTS})
    set_tests_properties(${name}_replay PROPERTIES LABELS fuzz ENVIRONMENT
        "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp;${F_ENVIRONMENT}")
endfunction()
