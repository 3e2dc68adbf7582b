# The desktop integration, all under one id: the menu entry, the icons, the
# AppStream metainfo and the MIME type of matrix files. The program and its
# help file are installed beside the program's target in ui/CMakeLists.txt.
include(GNUInstallDirs)

set(KV_APP_ID io.github.kvilon.Kvilon)
set(KV_DESKTOP_DIR ${PROJECT_SOURCE_DIR}/resources/desktop)

# The help window looks for its file in ../share/kvilon from the program's
# folder, not through these variables.
if(NOT CMAKE_INSTALL_BINDIR STREQUAL "bin" OR NOT CMAKE_INSTALL_DATADIR STREQUAL "share")
    message(WARNING "The help window finds its file only in bin/../share/kvilon; with "
                    "CMAKE_INSTALL_BINDIR=${CMAKE_INSTALL_BINDIR} and "
                    "CMAKE_INSTALL_DATADIR=${CMAKE_INSTALL_DATADIR} it will not.")
endif()

install(FILES ${KV_DESKTOP_DIR}/${KV_APP_ID}.desktop
        DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${KV_DESKTOP_DIR}/${KV_APP_ID}.metainfo.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${KV_DESKTOP_DIR}/${KV_APP_ID}.mime.xml
        DESTINATION ${CMAKE_INSTALL_DATADIR}/mime/packages RENAME ${KV_APP_ID}.xml)
install(DIRECTORY ${KV_DESKTOP_DIR}/icons/hicolor DESTINATION ${CMAKE_INSTALL_DATADIR}/icons)
install(FILES ${PROJECT_SOURCE_DIR}/packaging/copyright DESTINATION ${CMAKE_INSTALL_DOCDIR})

# The manual pages, English and Russian, and NEWS (written as a Debian
# changelog) as the changelog of a native package: each compressed with
# gzip -9n, which leaves out the name and time so that the bytes depend on the
# text alone.
set(KV_GZ_DIR ${PROJECT_BINARY_DIR}/gz)
set(KV_GZ_FILES)
function(kv_gzip source name)
    set(out ${KV_GZ_DIR}/${name})
    add_custom_command(OUTPUT ${out}
                       COMMAND ${CMAKE_COMMAND} -E make_directory ${KV_GZ_DIR}
                       COMMAND sh -c "gzip -9n -c \"$1\" >\"$2\"" sh ${source} ${out}
                       DEPENDS ${source} VERBATIM)
    set(KV_GZ_FILES ${KV_GZ_FILES} ${out} PARENT_SCOPE)
endfunction()
kv_gzip(${PROJECT_SOURCE_DIR}/man/kvilon.1 kvilon.1.gz)
kv_gzip(${PROJECT_SOURCE_DIR}/man/kvilon.ru.1 kvilon.ru.1.gz)
kv_gzip(${PROJECT_SOURCE_DIR}/NEWS changelog.gz)
add_custom_target(kvilon_gz ALL DEPENDS ${KV_GZ_FILES})
install(FILES ${KV_GZ_DIR}/kvilon.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${KV_GZ_DIR}/kvilon.ru.1.gz DESTINATION ${CMAKE_INSTALL_MANDIR}/ru/man1
        RENAME kvilon.1.gz)
install(FILES ${KV_GZ_DIR}/changelog.gz DESTINATION ${CMAKE_INSTALL_DOCDIR})
