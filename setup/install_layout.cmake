# An installation, in one folder the user can write:
#   <prefix>/Vy             the starter
#   <prefix>/Ridmore        the remover
#   <prefix>/Launcher.xml   names the version folder
#   <prefix>/Rozu.desktop   the menu entry, starting the starter (scripts/install-local puts it
#                           into the menu)
#   <prefix>/<version>/     the host program "Vy", the hall program "Harbel" and our libraries,
#                           which find each other through RPATH $ORIGIN
set(VY_VERSION_FOLDER "12.123" CACHE STRING "Name of the version folder of an installation")

install(TARGETS vy_starter Ridmore RUNTIME DESTINATION .)

# Programs and libraries of a version; those not built yet are skipped. The host program's
# target must produce a program named "Vy".
set(VY_VERSION_TARGETS
  VyHost Harbel
  Fronvel Kitvel Paneva Stagery Poolrix Dorvant Avgate Kestrap Talvik
  Gearbin Webmule Glimra Wiremod
  CACHE STRING "Targets installed into the version folder")
set(VY_INSTALLED_TARGETS vy_starter Ridmore)
foreach(target IN LISTS VY_VERSION_TARGETS)
  if(TARGET ${target})
    list(APPEND VY_INSTALLED_TARGETS ${target})
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN")
    install(TARGETS ${target}
      RUNTIME DESTINATION ${VY_VERSION_FOLDER}
      LIBRARY DESTINATION ${VY_VERSION_FOLDER})
  endif()
endforeach()

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/Launcher.xml.in ${CMAKE_CURRENT_BINARY_DIR}/Launcher.xml
  @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/Launcher.xml DESTINATION .)
install(SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/write_desktop_entry.cmake)
