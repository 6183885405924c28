# One static library per source folder, made of every .cpp/.h in that folder (with RECURSE,
# also in its sub-folders), so that adding a unit never needs an edit here.
#   veltrin_add_library(<target> [RECURSE] [DEPS <targets...>] [EXCLUDE <file names...>])
function(veltrin_add_library name)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS;EXCLUDE" ${ARGN})
  set(glob GLOB)
  if(ARG_RECURSE)
    set(glob GLOB_RECURSE)
  endif()
  file(${glob} sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  foreach(excluded IN LISTS ARG_EXCLUDE)
    list(FILTER sources EXCLUDE REGEX "/${excluded}$")
  endforeach()
  add_library(${name} STATIC ${sources})
  target_include_directories(${name} PUBLIC ${PROJECT_SOURCE_DIR}/src)
  target_link_libraries(${name} PUBLIC ${ARG_DEPS})
endfunction()

# One GoogleTest program per test folder, made of every .cpp in it (with RECURSE, also in
# its sub-folders).
#   veltrin_add_test(<target> [RECURSE] [DEPS <targets...>])
function(veltrin_add_test name)
  cmake_parse_arguments(ARG "RECURSE" "" "DEPS" ${ARGN})
  set(glob GLOB)
  if(ARG_RECURSE)
    set(glob GLOB_RECURSE)
  endif()
  file(${glob} sources CONFIGURE_DEPENDS
    ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h)
  add_executable(${name} ${sources})
  set_target_properties(${name} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests)
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR}/tests)
  target_link_libraries(${name} PRIVATE ${ARG_DEPS} veltrin_testmain GTest::gtest GTest::gmock)
  target_compile_definitions(${name} PRIVATE
    VELTRIN_TEST_DATA_DIR="${CMAKE_CURRENT_SOURCE_DIR}"
    VELTRIN_BIN_DIR="${VELTRIN_BIN_DIR}"
    VELTRIN_TEST_BIN_DIR="${CMAKE_BINARY_DIR}/tests")
  # Listing the tests starts the program; under a sanitizer on a busy machine that takes
  # longer than the default five seconds.
  gtest_discover_tests(${name} DISCOVERY_MODE PRE_TEST DISCOVERY_TIMEOUT 60
    PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen" TIMEOUT 120)
endfunction()
