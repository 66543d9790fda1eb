# qx_add_test(<name> SOURCES ... [LIBS ...] [X11 [SCREEN WxH] [WINDOW_MANAGERS wm ...]] [ENVIRONMENT VAR=value ...])
# qx_add_test(<name> COMMAND program args... [X11 ...] [ENVIRONMENT ...])
#
# Builds a QtTest executable and registers it with CTest; with COMMAND, registers that command
# (a script) instead. Tests run offscreen unless marked X11; those run on their own Xvfb display,
# with no other test beside them, on a 1280 x 1024 screen unless SCREEN gives another size. With
# WINDOW_MANAGERS the suite is registered once per window manager, as <name>_<wm>, and runs under
# that manager. Every run has a home and a configuration folder of its own.
function(qx_add_test name)
    cmake_parse_arguments(T "X11" "SCREEN" "SOURCES;LIBS;ENVIRONMENT;WINDOW_MANAGERS;COMMAND" ${ARGN})
    if(T_COMMAND)
        set(program ${T_COMMAND})
    else()
        add_executable(${name} ${T_SOURCES})
        target_link_libraries(${name} PRIVATE qx_defaults Qt6::Test ${T_LIBS})
        # The helpers that several suites share, included by name.
        target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests/support)
        set(program $<TARGET_FILE:${name}>)
    endif()
    if(T_X11)
        if(NOT T_SCREEN)
            set(T_SCREEN 1280x1024)
        endif()
        set(runs ${name})
        if(T_WINDOW_MANAGERS)
            set(runs "")
            foreach(wm ${T_WINDOW_MANAGERS})
                list(APPEND runs ${name}_${wm})
            endforeach()
        endif()
        foreach(run ${runs})
            # Each suite starts from a display number of its own, so that a server still shutting
            # down after the previous suite is never taken for a free one.
            get_property(display GLOBAL PROPERTY QX_NEXT_DISPLAY)
            if(NOT display)
                set(display 120)
            endif()
            math(EXPR next "${display} + 1")
            set_property(GLOBAL PROPERTY QX_NEXT_DISPLAY ${next})
            set(command sh ${PROJECT_SOURCE_DIR}/tests/run-on-display.sh)
            if(NOT run STREQUAL name)
                string(REPLACE "${name}_" "" wm ${run})
                list(APPEND command --window-manager ${wm})
            endif()
            list(APPEND command ${program})
            # -noreset: by default the server resets whenever its last client leaves (a short-lived
            # xdotool or xprop), and a program connecting during the reset is refused. The
            # server's own messages go to the test's output.
            qx_add_test_run(${run} "${T_ENVIRONMENT}" xvfb-run -a -n ${display} -e /dev/stderr
                            -s "-screen 0 ${T_SCREEN}x24 -noreset" ${command})
            # Alone: real pointer motion and window timing must not compete with the heavy suites.
            set_tests_properties(${run} PROPERTIES LABELS x11 RUN_SERIAL TRUE TIMEOUT 600)
        endforeach()
    else()
        list(APPEND T_ENVIRONMENT QT_QPA_PLATFORM=offscreen)
        qx_add_test_run(${name} "${T_ENVIRONMENT}" ${program})
        set_tests_properties(${name} PROPERTIES TIMEOUT 600)
    endif()
endfunction()

# qx_add_test_run(<run> <environment> command args...)
#
# Registers one run of a suite. It gets a home and a configuration folder of its own, emptied at
# every run, which the programs it starts inherit: nothing reads or writes the user's, and runs
# beside each other (one folder per run's name) share nothing. The other XDG folders then follow
# that home.
function(qx_add_test_run run environment)
    set(own ${CMAKE_CURRENT_BINARY_DIR}/own-folders/${run})
    add_test(NAME ${run} COMMAND sh ${PROJECT_SOURCE_DIR}/tests/own-folders.sh ${own} ${ARGN})
    list(APPEND environment HOME=${own}/home XDG_CONFIG_HOME=${own}/config
         "LSAN_OPTIONS=suppressions=${PROJECT_SOURCE_DIR}/tests/lsan.supp:print_suppressions=0")
    set_tests_properties(${run} PROPERTIES ENVIRONMENT "${environment}"
        ENVIRONMENT_MODIFICATION "XDG_DATA_HOME=unset:;XDG_CACHE_HOME=unset:;XDG_STATE_HOME=unset:")
endfunction()
