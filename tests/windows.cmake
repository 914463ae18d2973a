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

# The phones' page in a real browser, served by songhuo.exe under Wine at an address of a network namespace
# the test makes (phones/browser/page_test.py; as root, skipped otherwise). The browser, its driver and
# xdotool are Linux programs beside Wine, in a Wine prefix of the test's own, whose wineserver (which makes
# the program's sockets) runs in the namespace.
add_executable(songhuo_desk_csv phones/browser/desk_csv.cpp)
target_link_libraries(songhuo_desk_csv PRIVATE songhuo_core songhuo_memory_host)
# What the program's main window shows, read from its controls by another Windows program in the prefix.
add_executable(songhuo_window_text phones/browser/window_text.cpp)
find_program(SONGHUO_DEBIAN_PYTHON python3 PATHS /usr/bin NO_DEFAULT_PATH)
find_program(SONGHUO_XVFB_RUN xvfb-run)
if(TARGET songhuo AND SONGHUO_WINE AND SONGHUO_DEBIAN_PYTHON AND SONGHUO_XVFB_RUN)
  add_test(NAME windows_phone_page COMMAND ${SONGHUO_XVFB_RUN} -a -s "-screen 0 1280x1024x24"
    ${SONGHUO_DEBIAN_PYTHON} ${CMAKE_CURRENT_SOURCE_DIR}/phones/browser/page_test.py wine
    ${CMAKE_CURRENT_SOURCE_DIR}/fixtures $<TARGET_FILE:songhuo_desk_csv> $<TARGET_FILE:songhuo> ${SONGHUO_WINE}
    $<TARGET_FILE:songhuo_window_text>)
else()
  add_test(NAME windows_phone_page COMMAND sh -c "echo 'SKIPPED: needs wine, /usr/bin/python3 and xvfb-run'; exit 77")
endif()
set_tests_properties(windows_phone_page PROPERTIES SKIP_RETURN_CODE 77 TIMEOUT 600
  ENVIRONMENT "WINEPREFIX=${CMAKE_BINARY_DIR}/wineprefix-phones;WINEDEBUG=-all;LANG=zh_CN.UTF-8;LC_ALL=zh_CN.UTF-8")

# The Win32 windows, through their real controls under Wine on a virtual
# screen.
if(EXISTS ${CMAKE_CURRENT_SOURCE_DIR}/win32/CMakeLists.txt)
  add_subdirectory(win32)
endif()
