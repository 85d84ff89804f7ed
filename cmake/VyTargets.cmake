# Helpers shared by every folder: warnings for our own code, sanitizers, and tests.

set(VY_SANITIZER "" CACHE STRING "Sanitizers to build with (e.g. address,undefined or thread)")
if(VY_SANITIZER)
  add_compile_options(-fsanitize=${VY_SANITIZER} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${VY_SANITIZER})
endif()

# Warnings are on for code we write; generated sources are compiled without them.
function(vy_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
endfunction()

# vy_test(NAME <name> SOURCES <files...> LIBS <libs...> [LABELS <labels...>] [SANITIZED] [ASAN_ONLY])
# One executable per call; each test case runs in its own process, because the library's
# singletons cannot be restarted. SANITIZED adds it to the sanitizer runs. ASAN_ONLY keeps
# it out of the ThreadSanitizer run: Debian's Qt is not built with it, so TSan cannot see
# the locks inside Qt (queued calls, QMutex) and reports their hand-offs as races.
function(vy_test)
  cmake_parse_arguments(T "SANITIZED;ASAN_ONLY" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  vy_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} GTest::gtest GTest::gmock GTest::gtest_main)
  set(labels ${T_LABELS})
  if(T_SANITIZED)
    list(APPEND labels sanitized)
    add_dependencies(sanitized_tests ${T_NAME})
  endif()
  if(T_ASAN_ONLY)
    list(APPEND labels asan_only)
  endif()
  # Discovered tests take one label only (a list does not survive discovery), so the
  # labels are joined: "-L transport" and "-L sanitized" both match "transport-sanitized".
  list(JOIN labels "-" label)
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${label}")
endfunction()

# vy_include_root(<target> [<folder>]): the target's headers are included as "<name>/<file>.h",
# name being the folder's own name (by default the current source folder), through an include root
# of its own that holds that one folder (a link to it). A target then sees the folders of what it
# links and no sibling's.
function(vy_include_root target)
  set(folder .)
  if(ARGC GREATER 1)
    set(folder ${ARGV1})
  endif()
  get_filename_component(path ${CMAKE_CURRENT_SOURCE_DIR}/${folder} ABSOLUTE)
  get_filename_component(name ${path} NAME)
  set(root ${CMAKE_BINARY_DIR}/include_roots/${target})
  file(MAKE_DIRECTORY ${root})
  file(CREATE_LINK ${path} ${root}/${name} SYMBOLIC)
  get_target_property(type ${target} TYPE)
  if(type STREQUAL "INTERFACE_LIBRARY")
    target_include_directories(${target} INTERFACE ${root})
  else()
    target_include_directories(${target} PUBLIC ${root})
  endif()
endfunction()
