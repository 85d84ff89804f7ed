# An installation, in one folder the user can write:
#   <prefix>/Vy             the starter
#   <prefix>/Ridmore        the remover
#   <prefix>/Launcher.xml   names the version folder
#   <prefix>/Rozu.desktop   the menu entry, starting the starter (scripts/install-local puts it
#                           into the menu)
#   <prefix>/<version>/     the host program "Vy", the hall program "Harbel" and the libraries of
#                           ours they link, which find each other through RPATH $ORIGIN, the
#                           skin packs in skin/Skins/ and the notification sounds in wave/ beside
#                           them; the build tree lays them out alike in build/<preset>/bin/
set(VY_VERSION_FOLDER "12.123" CACHE STRING "Name of the version folder of an installation")

install(TARGETS vy_starter Ridmore RUNTIME DESTINATION .)

# The programs of a version, by target; the host program is installed as "Vy", the name the
# starter runs. The libraries come from what the programs link, so that the version folder holds
# every shared library of ours they load and nothing else. A name here that is not a target fails
# the configuration: an installation without its client must not build quietly.
set(VY_HOST_TARGET vy-host)
set(VY_VERSION_PROGRAMS ${VY_HOST_TARGET} Harbel)
# The modules the client loads when it first needs them, beside the libraries that load them.
set(VY_VERSION_MODULES fronvel_chat_web glimra_web Talvik Avgate dorvant_keychain)
# Trees configured before kept a hand-written list in the cache.
unset(VY_VERSION_TARGETS CACHE)
set(version_targets)
foreach(program IN LISTS VY_VERSION_PROGRAMS VY_VERSION_MODULES)
  if(NOT TARGET ${program})
    message(FATAL_ERROR "${program}, a program of the version folder, is not a target")
  endif()
  list(APPEND version_targets ${program})
  vy_link_closure(${program} linked)
  foreach(target IN LISTS linked)
    if(TARGET ${target})
      get_target_property(type ${target} TYPE)
      get_target_property(imported ${target} IMPORTED)
      if(type STREQUAL "SHARED_LIBRARY" AND NOT imported)
        list(APPEND version_targets ${target})
      endif()
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES version_targets)

set(VY_VERSION_TARGETS ${version_targets})
set(VY_INSTALLED_TARGETS vy_starter Ridmore ${version_targets})
# Built as they are installed: side by side in the programs' folder, each finding the others
# through $ORIGIN alone. Else CMake gives the built copies a run path padded with empty entries,
# room to write "$ORIGIN" at install, and the loader searches the working folder for an empty
# entry: a library planted where the client was started from would be loaded.
foreach(target IN LISTS version_targets)
  set_target_properties(${target} PROPERTIES INSTALL_RPATH "$ORIGIN" BUILD_WITH_INSTALL_RPATH ON
    LIBRARY_OUTPUT_DIRECTORY ${VY_PROGRAM_FOLDER} RUNTIME_OUTPUT_DIRECTORY ${VY_PROGRAM_FOLDER})
  install(TARGETS ${target}
    RUNTIME DESTINATION ${VY_VERSION_FOLDER}
    LIBRARY DESTINATION ${VY_VERSION_FOLDER})
endforeach()
# Renamed once installed, so that the build tree keeps the host apart from the starter.
install(CODE "file(RENAME
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VY_VERSION_FOLDER}/$<TARGET_FILE_NAME:${VY_HOST_TARGET}>\"
  \"\$ENV{DESTDIR}\${CMAKE_INSTALL_PREFIX}/${VY_VERSION_FOLDER}/Vy\")")

# The skin packs and the notification sounds, as the tree lays them out beside the programs
# (stagery's vy_skins, kitvel's wave/).
install(DIRECTORY ${VY_PROGRAM_FOLDER}/skin ${VY_PROGRAM_FOLDER}/wave DESTINATION ${VY_VERSION_FOLDER})

configure_file(${CMAKE_CURRENT_SOURCE_DIR}/Launcher.xml.in ${CMAKE_CURRENT_BINARY_DIR}/Launcher.xml
  @ONLY)
install(FILES ${CMAKE_CURRENT_BINARY_DIR}/Launcher.xml DESTINATION .)
install(SCRIPT ${CMAKE_CURRENT_SOURCE_DIR}/write_desktop_entry.cmake)

# What the rules above install, and nothing else: scripts/install-local builds this target alone,
# not the tests and benchmarks of the tree.
add_custom_target(vy_installation)
add_dependencies(vy_installation ${VY_INSTALLED_TARGETS} vy_skins)
