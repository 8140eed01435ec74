# Run by CTest before the tests: asks the Qt Test program for its test
# functions (-functions) and adds one CTest test per function, so that a new
# test slot runs without being listed anywhere. When the program cannot list
# its functions, a test of that name fails and says why.
#
# Set by the including file: QT_TEST_BINARY, QT_TEST_PREFIX, QT_TEST_TIMEOUT
# and QT_TEST_CMAKE (the cmake program, to report a failed listing).

set(ENV{QT_QPA_PLATFORM} offscreen)
execute_process(
  COMMAND "${QT_TEST_BINARY}" -functions
  OUTPUT_VARIABLE listing
  ERROR_VARIABLE errors
  RESULT_VARIABLE result
  TIMEOUT 60)

set(functions "")
if(result EQUAL 0)
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*\\(\\)" found "${listing}")
  foreach(entry IN LISTS found)
    string(REGEX REPLACE "\\(\\)$" "" name "${entry}")
    list(APPEND functions "${name}")
  endforeach()
endif()

if(functions STREQUAL "")
  add_test("${QT_TEST_PREFIX}.listTestFunctions" "${QT_TEST_CMAKE}" -E echo
           "${QT_TEST_BINARY} -functions listed no test function (exit ${result}): ${errors}")
  set_tests_properties("${QT_TEST_PREFIX}.listTestFunctions" PROPERTIES WILL_FAIL TRUE)
  return()
endif()

# The tests' screen has room for the whole window at one to one (the
# offscreen platform's own is 800 x 600).
foreach(name IN LISTS functions)
  add_test("${QT_TEST_PREFIX}.${name}" "${QT_TEST_BINARY}" "${name}")
  set_tests_properties("${QT_TEST_PREFIX}.${name}" PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen:configfile=${CMAKE_CURRENT_LIST_DIR}/screen-1920x1200.json"
    TIMEOUT "${QT_TEST_TIMEOUT}")
endforeach()
