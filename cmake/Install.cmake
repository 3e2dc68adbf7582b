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
install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
        RENAME copyright)
