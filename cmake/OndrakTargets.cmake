# Headers made at configure time (the version).
set(ONDRAK_GENERATED_DIR ${PROJECT_BINARY_DIR}/generated)

# Shared target settings: warnings on for our own code only.
function(ondrak_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra)
  target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src ${ONDRAK_GENERATED_DIR})
endfunction()

# Precompiled headers: the Qt, standard and test headers that most sources include are
# parsed once per build. Each kind (Core, Test, Gui, GuiTest; cmake/pch/<Kind>.h) is made
# by one small object library and reused by every target of that kind, so a target never
# waits for another target of ours and the header is compiled once, not per target.
function(ondrak_pch_producer kind)
  add_library(ondrak_pch_${kind} OBJECT ${PROJECT_SOURCE_DIR}/cmake/pch/Empty.cpp)
  set_target_properties(ondrak_pch_${kind} PROPERTIES AUTOMOC OFF)
  ondrak_defaults(ondrak_pch_${kind})
  target_link_libraries(ondrak_pch_${kind} PRIVATE ${ARGN})
  target_precompile_headers(ondrak_pch_${kind} PRIVATE ${PROJECT_SOURCE_DIR}/cmake/pch/${kind}.h)
endfunction()

function(ondrak_use_pch target kind)
  target_precompile_headers(${target} REUSE_FROM ondrak_pch_${kind})
endfunction()

# The core is split into one static library per area (src/<area>, every .cpp file
# below it except those under a forms/ folder or a print/ folder, which paint with
# QtGui). Areas name the areas they use in DEPS; an area that does not exist yet is
# skipped, so areas can be added one at a time.
set_property(GLOBAL PROPERTY ONDRAK_CORE_AREAS "")
function(ondrak_core_area name)
  cmake_parse_arguments(A "" "" "DEPS;LIBS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
    ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp ${PROJECT_SOURCE_DIR}/src/${name}/*.h)
  list(FILTER srcs EXCLUDE REGEX "/forms/|/print/")
  set(has_cpp FALSE)
  foreach(f IN LISTS srcs)
    if(f MATCHES "\\.cpp$")
      set(has_cpp TRUE)
    endif()
  endforeach()
  if(NOT has_cpp)
    return()
  endif()
  add_library(ondrak_${name} STATIC ${srcs})
  ondrak_defaults(ondrak_${name})
  ondrak_use_pch(ondrak_${name} Core)
  target_link_libraries(ondrak_${name} PUBLIC Qt6::Core ${A_LIBS})
  foreach(dep IN LISTS A_DEPS)
    target_link_libraries(ondrak_${name} PUBLIC $<TARGET_NAME_IF_EXISTS:ondrak_${dep}>)
  endforeach()
  set_property(GLOBAL APPEND PROPERTY ONDRAK_CORE_AREAS ${name})
endfunction()

# Tests of one area: tests/<area>/*.cpp become test_<area> (core, headless);
# tests/<area>/forms/*.cpp become test_<area>_forms (offscreen Qt, desktop build only).
function(ondrak_area_tests area)
  cmake_parse_arguments(A "" "" "LIBS" ${ARGN})
  file(GLOB srcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/*.cpp)
  if(srcs AND TARGET ondrak_${area})
    add_executable(test_${area} ${srcs})
    ondrak_defaults(test_${area})
    ondrak_use_pch(test_${area} Test)
    target_link_libraries(test_${area} PRIVATE ondrak_${area} ondrak_testsupport ${A_LIBS}
      GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(test_${area} DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
  file(GLOB fsrcs CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/${area}/forms/*.cpp)
  if(fsrcs AND TARGET ondrak_gui)
    add_executable(test_${area}_forms ${fsrcs})
    ondrak_defaults(test_${area}_forms)
    ondrak_use_pch(test_${area}_forms GuiTest)
    target_link_libraries(test_${area}_forms PRIVATE ondrak_gui ondrak_testsupport ${A_LIBS}
      Qt6::Test GTest::gtest GTest::gmock GTest::gtest_main)
    gtest_discover_tests(test_${area}_forms DISCOVERY_TIMEOUT 60
      PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
  endif()
endfunction()
