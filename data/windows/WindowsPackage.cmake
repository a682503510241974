# make windows: the program in one folder with the DLLs, plugins and texts it needs (harmona-<version>/),
# that folder as a zip, and an installer of it (NSIS) for the user alone. Included by CMakeLists.txt in the
# Windows build; the bundle of libraries is the one the toolchain file belongs to (HARMONA_DEPS_ROOT).
find_program(HARMONA_OBJDUMP NAMES x86_64-w64-mingw32-objdump REQUIRED)
find_program(HARMONA_MAKENSIS NAMES makensis REQUIRED)
# Qt's Japanese texts (はい / いいえ) are the same file on every system: Debian's, of the same Qt.
set(HARMONA_QT_TRANSLATIONS /usr/share/qt6/translations CACHE PATH "The folder of qtbase_ja.qm")

set(stage_name harmona-${PROJECT_VERSION})
set(stage ${CMAKE_BINARY_DIR}/${stage_name})
set(setup ${CMAKE_BINARY_DIR}/harmona-${PROJECT_VERSION}-setup.exe)
set(zip ${CMAKE_BINARY_DIR}/harmona-${PROJECT_VERSION}-windows.zip)
set(nsi ${CMAKE_BINARY_DIR}/harmona.nsi)
set(here ${CMAKE_SOURCE_DIR}/data/windows)

add_custom_command(OUTPUT ${stage}/harmona.exe ${nsi}
  COMMAND ${CMAKE_COMMAND} -DPROGRAM=$<TARGET_FILE:harmona> -DDEPS=${HARMONA_DEPS_ROOT}
          -DOBJDUMP=${HARMONA_OBJDUMP} -DDATA=${here} -DTRANSLATIONS=${HARMONA_QT_TRANSLATIONS}
          -DCOPYRIGHT=${CMAKE_SOURCE_DIR}/data/copyright -DOUT=${stage}
          -DNSI_IN=${here}/harmona.nsi.in -DNSI=${nsi} -DCMAKE_BINARY_DIR=${CMAKE_BINARY_DIR}
          -DPROJECT_VERSION=${PROJECT_VERSION} -DHARMONA_NAME_JA=${HARMONA_NAME_JA} -DHARMONA_VENDOR=${HARMONA_VENDOR}
          -DHARMONA_APP_ID=${HARMONA_APP_ID} -DHARMONA_HOMEPAGE=${HARMONA_HOMEPAGE}
          -P ${here}/StageProgram.cmake
  DEPENDS harmona ${here}/StageProgram.cmake ${here}/harmona.nsi.in ${here}/qt.conf ${CMAKE_BINARY_DIR}/icons/harmona.ico
  COMMENT "Putting the program and what it needs into ${stage_name}/")
add_custom_command(OUTPUT ${zip}
  COMMAND ${CMAKE_COMMAND} -E rm -f ${zip}
  COMMAND ${CMAKE_COMMAND} -E tar cf ${zip} --format=zip ${stage_name}
  WORKING_DIRECTORY ${CMAKE_BINARY_DIR}
  DEPENDS ${stage}/harmona.exe
  COMMENT "Making harmona-${PROJECT_VERSION}-windows.zip")
add_custom_command(OUTPUT ${setup}
  COMMAND ${HARMONA_MAKENSIS} -V2 -INPUTCHARSET UTF8 -DSTAGE=${stage} -DOUTFILE=${setup} ${nsi}
  DEPENDS ${stage}/harmona.exe ${nsi}
  COMMENT "Making harmona-${PROJECT_VERSION}-setup.exe")
add_custom_target(windows_packages DEPENDS ${setup} ${zip})
