# Stand-ins for the card driver library, each in its own folder as libKivWDM.so:
# kivwdm-full exports every entry, kivwdm-lacking all but WDGPet; kivwdm-absent stays empty.
foreach(variant full lacking)
    add_library(kivwdm_${variant} SHARED ${CMAKE_CURRENT_LIST_DIR}/KivWDMFixture.cpp)
    set_target_properties(kivwdm_${variant} PROPERTIES
        OUTPUT_NAME KivWDM
        LIBRARY_OUTPUT_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}/kivwdm-${variant})
    target_link_libraries(kivwdm_${variant} PRIVATE qx_defaults)
endforeach()
target_compile_definitions(kivwdm_lacking PRIVATE QX_LACK_WDGPET)

# The binding is process-wide, so each search path gets its own test process.
foreach(variant full lacking absent)
    qx_add_test(tst_carddriver_${variant} SOURCES ${CMAKE_CURRENT_LIST_DIR}/tst_carddriver.cpp
                LIBS setupctrls
                ENVIRONMENT LD_LIBRARY_PATH=${CMAKE_CURRENT_BINARY_DIR}/kivwdm-${variant})
    target_compile_definitions(tst_carddriver_${variant} PRIVATE QX_DRIVER_FIXTURE="${variant}")
    add_dependencies(tst_carddriver_${variant} kivwdm_full kivwdm_lacking)
endforeach()
