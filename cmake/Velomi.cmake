# velomi_library(NAME folder-target DEPS ...): a static library of every .cpp in the
# calling folder. New files are picked up without editing any list.
function(velomi_library name)
  cmake_parse_arguments(ARG "" "" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  file(GLOB headers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_library(${name} STATIC ${sources} ${headers})
  velomi_expose_folder(${name})
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# velomi_expose_folder(TARGET): headers are included by their path from the source root
# ("kit/Theme.h"), but a target's include root holds only a link to its own folder. A library
# thus reaches the headers of the libraries it links and no others: an include that points up
# the layers fails to build.
function(velomi_expose_folder name)
  file(RELATIVE_PATH folder ${PROJECT_SOURCE_DIR} ${CMAKE_CURRENT_SOURCE_DIR})
  set(root ${PROJECT_BINARY_DIR}/include/${name})
  get_filename_component(parent ${root}/${folder} DIRECTORY)
  file(MAKE_DIRECTORY ${parent})
  file(CREATE_LINK ${CMAKE_CURRENT_SOURCE_DIR} ${root}/${folder} SYMBOLIC)
  target_include_directories(${name} PUBLIC ${root})
endfunction()

# velomi_test(NAME [TIMEOUT seconds] DEPS ...): one GoogleTest binary of every .cpp in the
# calling folder, with the shared test main (offscreen Qt, pinned locale), discovered into ctest.
# Each test may take TIMEOUT seconds (120 unless given): a folder of long tests sets its own from
# their measured times, with room for a loaded two-core machine and the sanitizers.
function(velomi_test name)
  cmake_parse_arguments(ARG "" "TIMEOUT" "DEPS" ${ARGN})
  if(NOT ARG_TIMEOUT)
    set(ARG_TIMEOUT 120)
  endif()
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  if(NOT sources)
    # A test folder whose first test is still being written does not stop the build.
    message(STATUS "${name}: no test sources yet")
    return()
  endif()
  add_executable(${name} ${sources})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} velomi_test_support GTest::gtest GTest::gmock)
  include(GoogleTest)
  gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60 PROPERTIES TIMEOUT ${ARG_TIMEOUT})
endfunction()

# velomi_module(NAME FILE_NAME file USED_BY target SOURCES ... DEPS ...): a module the program
# opens at run time (platform/foundation/ProgramModule.h), so that its start loads neither the
# module nor what the module links. Written beside the program; `target`, which opens it, is built
# after it.
function(velomi_module name)
  cmake_parse_arguments(ARG "" "FILE_NAME;USED_BY" "SOURCES;DEPS" ${ARGN})
  add_library(${name} MODULE ${ARG_SOURCES})
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  target_link_libraries(${name} PRIVATE ${ARG_DEPS})
  set_target_properties(${name} PROPERTIES OUTPUT_NAME ${ARG_FILE_NAME} PREFIX lib
    CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON
    LIBRARY_OUTPUT_DIRECTORY ${PROJECT_BINARY_DIR})
  add_dependencies(${ARG_USED_BY} ${name})
endfunction()
