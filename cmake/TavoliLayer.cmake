# One static library per layer of src/, built from every .cpp in its folder and in the
# subfolders named by SUBFOLDERS (a family that has grown a room of its own, e.g. services/sms),
# so that adding a unit needs no edit here. A layer without sources yet is an interface
# library. Other subfolders (a tool, a plugin) are targets of their own. APART names the files
# of the folder that another library builds (one the program may load as a plugin).
function(tavoli_layer name)
  cmake_parse_arguments(ARG "" "" "EXTERNAL;APART;SUBFOLDERS" ${ARGN})
  set(patterns ${PROJECT_SOURCE_DIR}/src/${name}/*.cpp)
  foreach(sub IN LISTS ARG_SUBFOLDERS)
    list(APPEND patterns ${PROJECT_SOURCE_DIR}/src/${name}/${sub}/*.cpp)
  endforeach()
  file(GLOB sources CONFIGURE_DEPENDS ${patterns})
  foreach(apart IN LISTS ARG_APART)
    list(FILTER sources EXCLUDE REGEX "/${apart}$")
  endforeach()
  set(target tavoli_${name})
  set(deps)
  foreach(dep IN LISTS ARG_UNPARSED_ARGUMENTS)
    list(APPEND deps tavoli_${dep})
  endforeach()
  if(sources)
    add_library(${target} STATIC ${sources})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} PUBLIC ${deps} ${ARG_EXTERNAL})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR}/src)
    target_link_libraries(${target} INTERFACE ${deps} ${ARG_EXTERNAL})
  endif()
endfunction()

# One GoogleTest program per folder of tests/, discovered by CTest. GUI folders get the
# QApplication entry of tests/gui_support instead of GoogleTest's own main.
function(tavoli_tests folder)
  cmake_parse_arguments(ARG "GUI" "" "LIBS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/tests/${folder}/*_test.cpp)
  if(NOT sources)
    return()
  endif()
  set(target tests_${folder})
  add_executable(${target} ${sources})
  if(ARG_GUI)
    set_target_properties(${target} PROPERTIES AUTOMOC ON)
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} tavoli_guitestsupport GTest::gtest GTest::gmock)
  else()
    target_link_libraries(${target} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  endif()
  target_compile_definitions(${target} PRIVATE
    TAVOLI_SOURCE_DIR="${PROJECT_SOURCE_DIR}" TAVOLI_BINARY_DIR="${PROJECT_BINARY_DIR}")
  gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT 300)
endfunction()

# One of the program's plugins (app/plugin_library.h): a module loaded on first use, built
# into the build tree's plugins folder and installed where the program looks for it.
function(tavoli_plugin name)
  add_library(${name} MODULE ${ARGN})
  set_target_properties(${name} PROPERTIES PREFIX "" LIBRARY_OUTPUT_DIRECTORY
                        ${PROJECT_BINARY_DIR}/plugins CXX_VISIBILITY_PRESET hidden)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/src)
  install(TARGETS ${name} LIBRARY DESTINATION ${TAVOLI_PLUGIN_INSTALL_DIR})
endfunction()
