# The Debian package: cpack -G DEB in a build tree makes
# songhuo_<version>_<arch>.deb of what `cmake --install` installs, with the
# dependencies dpkg-shlibdeps finds. No maintainer scripts: the menu, icon
# and man-page caches are brought up to date by dpkg's triggers.
set(CPACK_PACKAGE_NAME songhuo)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "delivery details: deliveries, customer ledgers, membership points")
set(CPACK_PACKAGE_CONTACT ${SONGHUO_MAINTAINER})
set(CPACK_PACKAGE_INSTALL_DIRECTORY songhuo)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_GENERATOR DEB)

set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER ${SONGHUO_MAINTAINER})
set(CPACK_DEBIAN_PACKAGE_SECTION misc)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE ${SONGHUO_HOMEPAGE})
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# The windows name the font 宋体; without a Chinese face every caption would
# show as boxes.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "fonts-arphic-uming")
# Qt's own texts (the buttons of message boxes, the file and print dialogs)
# in Chinese, as the program loads them; shlibdeps adds the libraries.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "qt6-translations-l10n")
# The synopsis is the summary above; CPack indents these lines and marks the
# blank one as a paragraph break.
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "送货明细 is a small single-user bookkeeping program for a business that
delivers goods to customers and runs a membership points scheme. After the
administrator password, one window records how much was delivered to whom
on which day, shows a customer's ledger or a day's record, registers
members with opening points and redeems points against items.

All data lives in INI and text files, Chinese text in GBK, in one folder:
~/.local/share/songhuo, or the folder given with --data-dir.")
include(CPack)
