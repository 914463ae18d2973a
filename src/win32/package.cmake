# The Windows program's two packages, made by CPack (scripts/windows):
#   songhuo-<version>-windows-x64.zip        songhuo.exe and 使用说明.txt in a
#                                             folder of their own, unpacked
#                                             anywhere, its data beside it;
#   songhuo-<version>-windows-x64-setup.exe  an NSIS installer into Program
#                                             Files, a Start-menu entry
#                                             送货明细, an uninstaller that
#                                             leaves the data (kept in
#                                             %LOCALAPPDATA%\songhuo).
install(FILES ${PROJECT_SOURCE_DIR}/dist/windows/使用说明.txt DESTINATION .)

set(CPACK_PACKAGE_NAME songhuo)
set(CPACK_PACKAGE_VENDOR songhuo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "送货明细")
set(CPACK_PACKAGE_FILE_NAME songhuo-${PROJECT_VERSION}-windows-x64)
set(CPACK_GENERATOR ZIP NSIS)
set(CPACK_STRIP_FILES ON)
# The installer's own settings, chosen per generator when CPack runs.
set(CPACK_PROJECT_CONFIG_FILE ${CMAKE_CURRENT_BINARY_DIR}/cpack_options.cmake)
file(WRITE ${CPACK_PROJECT_CONFIG_FILE} [=[
if(CPACK_GENERATOR STREQUAL "NSIS")
  set(CPACK_PACKAGE_FILE_NAME "${CPACK_PACKAGE_FILE_NAME}-setup")
endif()
]=])

set(CPACK_PACKAGE_INSTALL_DIRECTORY songhuo)
set(CPACK_NSIS_INSTALL_ROOT "$PROGRAMFILES64")
set(CPACK_NSIS_DISPLAY_NAME "送货明细")
set(CPACK_NSIS_PACKAGE_NAME "送货明细")
# A 64-bit installer for a 64-bit program: it sees the 64-bit Program
# Files and registry as they are, and it runs where only 64-bit Windows
# programs run (Wine's wine64 without wine32, as on the build machine).
# Unicode for the Chinese names in the installer, the shortcut and the
# uninstaller.
set(CPACK_NSIS_DEFINES "Unicode true\nTarget amd64-unicode")
set(CPACK_NSIS_MUI_ICON ${SONGHUO_ICO})
set(CPACK_NSIS_MUI_UNIICON ${SONGHUO_ICO})
set(CPACK_NSIS_INSTALLED_ICON_NAME songhuo.exe)
set(CPACK_NSIS_MANIFEST_DPI_AWARE ON)
# The Start menu's entry, straight in the menu, with the program's icon.
set(CPACK_NSIS_CREATE_ICONS_EXTRA "CreateShortCut '$SMPROGRAMS\\\\送货明细.lnk' '$INSTDIR\\\\songhuo.exe'")
set(CPACK_NSIS_DELETE_ICONS_EXTRA "Delete '$SMPROGRAMS\\\\送货明细.lnk'")
set(CPACK_NSIS_EXECUTABLES_DIRECTORY .)
# No "run now" on the last page: started by the installer, the program
# would run with its administrator's rights.
include(CPack)
