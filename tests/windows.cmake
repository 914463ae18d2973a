# The suite as Windows programs, run under Wine by CTest (the cross build's
# emulator). One test program per part of the program, each one CTest entry
# running all its tests in one process: Wine takes about a second to start a
# process, far too long to start one per test.
#
# Wine's prefix is made once, by the fixture wine_prefix, before any test
# runs: tests started together on a missing prefix would each try to make it.
add_test(NAME wine_prefix COMMAND ${SONGHUO_WINEBOOT} -i)
set_tests_properties(wine_prefix PROPERTIES FIXTURES_SETUP wine ENVIRONMENT "${SONGHUO_WINE_ENVIRONMENT}"
  TIMEOUT 300)

songhuo_wine_path(SONGHUO_WINE_FIXTURES ${CMAKE_CURRENT_SOURCE_DIR}/fixtures)
foreach(part platform lookup forms delivery membership money containers statement accounts import month_end backup phones program)
  file(GLOB PART_TESTS CONFIGURE_DEPENDS ${part}/*.cpp)
  # Neither ICU nor libsodium is packaged for MinGW-w64: the codec is held
  # against Windows' own code page 936 instead, the password hashes against
  # fixed ones libsodium made.
  list(FILTER PART_TESTS EXCLUDE REGEX "(_icu|password_sodium)_test\\.cpp$")
  # The zip writer is held against readers that are Linux programs; the
  # Windows build reads the backups with the tests' own reader over zlib.
  list(FILTER PART_TESTS EXCLUDE REGEX "zip_readers_test\\.cpp$")
  # The kill and two-copies tests start the test program again as a child.
  if(part STREQUAL "platform" OR part STREQUAL "backup")
    list(APPEND PART_TESTS support/child_process_windows.cpp)
  endif()
  add_executable(songhuo_${part}_tests ${PART_TESTS})
  target_link_libraries(songhuo_${part}_tests PRIVATE songhuo_core songhuo_memory_host GTest::gtest GTest::gmock
    GTest::gtest_main)
  target_compile_definitions(songhuo_${part}_tests PRIVATE SONGHUO_FIXTURES="${SONGHUO_WINE_FIXTURES}"
    SONGHUO_VERSION="${PROJECT_VERSION}")
  target_include_directories(songhuo_${part}_tests PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
  if(part STREQUAL "backup")
    target_link_libraries(songhuo_backup_tests PRIVATE ZLIB::ZLIB)
  endif()
  add_test(NAME windows_${part} COMMAND songhuo_${part}_tests --gtest_brief=1)
  set_tests_properties(windows_${part} PROPERTIES FIXTURES_REQUIRED wine
    ENVIRONMENT "${SONGHUO_WINE_ENVIRONMENT}" TIMEOUT 900)
endforeach()

# The Win32 windows, through their real controls under Wine on a virtual
# screen.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/win32/CMakeLists.txt)
  add_subdirectory(win32)
endif()
