# qx_add_test(<name> SOURCES ... [LIBS ...] [X11] [ENVIRONMENT VAR=value ...])
#
# Builds a QtTest executable and registers it with CTest. Tests run offscreen unless
# marked X11; those run on their own Xvfb display, with no other test beside them.
function(qx_add_test name)
    cmake_parse_arguments(T "X11" "" "SOURCES;LIBS;ENVIRONMENT" ${ARGN})
    add_executable(${name} ${T_SOURCES})
    target_link_libraries(${name} PRIVATE qx_defaults Qt6::Test ${T_LIBS})
    if(T_X11)
        # Each suite starts from a display number of its own, so that a server still shutting
        # down after the previous suite is never taken for a free one.
        get_property(display GLOBAL PROPERTY QX_NEXT_DISPLAY)
        if(NOT display)
            set(display 120)
        endif()
        math(EXPR next "${display} + 1")
        set_property(GLOBAL PROPERTY QX_NEXT_DISPLAY ${next})
        add_test(NAME ${name}
                 COMMAND xvfb-run -a -n ${display} -s "-screen 0 1280x1024x24" $<TARGET_FILE:${name}>)
        # Alone: real pointer motion and window timing must not compete with the heavy suites.
        set_tests_properties(${name} PROPERTIES LABELS x11 RUN_SERIAL TRUE TIMEOUT 600)
    else()
        add_test(NAME ${name} COMMAND ${name})
        list(APPEND T_ENVIRONMENT QT_QPA_PLATFORM=offscreen)
        set_tests_properties(${name} PROPERTIES TIMEOUT 600)
    endif()
    list(APPEND T_ENVIRONMENT "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
    set_tests_properties(${name} PROPERTIES ENVIRONMENT "${T_ENVIRONMENT}")
endfunction()
