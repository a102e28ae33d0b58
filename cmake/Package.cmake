# `cpack -G DEB` in the build directory makes vuvozaz_<version>_<arch>.deb
# out of what the install rules put under /usr, with its Depends worked out
# from the libraries the programs link.
set(CPACK_PACKAGE_NAME vuvozaz)
set(CPACK_PACKAGE_VENDOR "Vuvozaz developers")
set(CPACK_PACKAGE_CONTACT "Vuvozaz developers <developers@vuvozaz.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "operator console for multi-port GSM gateways")
set(CPACK_PACKAGE_DESCRIPTION [[
Vuvozaz talks to one multi-port GSM gateway at a time over the gateway's
HTTP API: it shows the state of each SIM port, sends an SMS to up to 50
numbers and follows each number to its delivery result, keeps local boxes
of received and sent SMS, sends USSD codes and reads their answers, and
deletes SMS and USSD records on the gateway.

The package holds the window (vuvozaz, in the desktop's menu), a command
line for scripts and systemd units (vuvozaz-cli) and a stand-in gateway for
trying the console without hardware (vuvozaz-gateway-sim).]])

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
# Directories made for the package are 755 whatever the umask of the build.
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)

# Debian's own name: vuvozaz_1.0_amd64.deb.
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION comm)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)

include(CPack)
