# What `cmake --install` puts where: the three programs, the menu entry and
# its icon, the manual pages, the bash completion of vuvozaz-cli and the
# documents (a systemd user unit for `vuvozaz-cli watch`, copyright,
# changelog), laid out as a Linux desktop program is.
include(GNUInstallDirs)

find_program(VUVOZAZ_GZIP gzip REQUIRED)

# Compresses `input` into `output` while building. -9n: the smallest file,
# with neither the source's name nor its time inside, so that two builds of
# one version give the same bytes, as Debian asks of manual pages and
# changelogs.
function(vuvozaz_gzip input output)
    add_custom_command(OUTPUT ${output}
        COMMAND ${VUVOZAZ_GZIP} -9n -c ${input} > ${output}
        DEPENDS ${input}
        COMMENT "Compressing ${output}"
        VERBATIM)
endfunction()

# Keeps the names below out of the including file's variables.
block()
set(packagingDir ${PROJECT_SOURCE_DIR}/packaging)
set(docDir ${CMAKE_INSTALL_DATAROOTDIR}/doc/vuvozaz)
set(compressedDir ${PROJECT_BINARY_DIR}/packaging)

set(programs vuvozaz vuvozaz-cli vuvozaz-gateway-sim)
set(manPages)
foreach(program IN LISTS programs)
    # The pages name the version in their footer.
    configure_file(${packagingDir}/man/${program}.1 ${compressedDir}/${program}.1 @ONLY)
    vuvozaz_gzip(${compressedDir}/${program}.1 ${compressedDir}/${program}.1.gz)
    list(APPEND manPages ${compressedDir}/${program}.1.gz)
endforeach()
vuvozaz_gzip(${packagingDir}/debian/changelog ${compressedDir}/changelog.gz)

add_custom_target(vuvozaz_compressed_docs ALL DEPENDS ${manPages} ${compressedDir}/changelog.gz)
# Building only the programs still leaves everything that the install
# copies.
foreach(program IN LISTS programs)
    add_dependencies(${program} vuvozaz_compressed_docs)
endforeach()

install(TARGETS ${programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
install(FILES ${packagingDir}/vuvozaz.desktop DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/applications)
install(FILES ${PROJECT_SOURCE_DIR}/src/gui/res/vuvozaz.svg
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/icons/hicolor/scalable/apps)
install(FILES ${manPages} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${packagingDir}/bash-completion/vuvozaz-cli
    DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/bash-completion/completions)
install(DIRECTORY ${PROJECT_SOURCE_DIR}/contrib/ DESTINATION ${docDir})
install(FILES ${packagingDir}/debian/copyright ${compressedDir}/changelog.gz DESTINATION ${docDir})
endblock()
