# Helpers shared by every folder: warnings for our own code, sanitizers, and tests.

set(VY_SANITIZER "" CACHE STRING "Sanitizers to build with (e.g. address,undefined or thread)")
if(VY_SANITIZER)
  add_compile_options(-fsanitize=${VY_SANITIZER} -fno-omit-frame-pointer)
  add_link_options(-fsanitize=${VY_SANITIZER})
  # An UBSan finding ends the program as an ASan one does, so that it fails its test however the
  # test is started instead of scrolling past in the output.
  if(VY_SANITIZER MATCHES "undefined")
    add_compile_options(-fno-sanitize-recover=undefined)
  endif()
endif()

# Warnings are on for code we write; generated sources are compiled without them. In CI
# (the environment's CI=true when the tree is first configured) they are errors.
if("$ENV{CI}" STREQUAL "true")
  set(vy_werror_default ON)
else()
  set(vy_werror_default OFF)
endif()
option(VY_WERROR "Treat warnings in our own code as errors" ${vy_werror_default})
function(vy_warnings target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor)
  if(VY_WERROR)
    target_compile_options(${target} PRIVATE -Werror)
  endif()
endfunction()

# Leaks that outside libraries keep for the life of the process, not ours to free, are listed once
# in testing/sanitizers/lsan.supp. Every test program carries that list, and the entries of its
# own, as LeakSanitizer's built-in suppressions, so that it runs clean however it is started.
set(VY_LSAN_SUPPRESSIONS ${CMAKE_CURRENT_LIST_DIR}/../testing/sanitizers/lsan.supp)
set_property(DIRECTORY ${CMAKE_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${VY_LSAN_SUPPRESSIONS})
function(vy_lsan_suppressions target)
  file(STRINGS ${VY_LSAN_SUPPRESSIONS} shared REGEX "^[^#]")
  set(entries "")
  foreach(entry IN LISTS shared ARGN)
    string(STRIP "${entry}" entry)
    string(APPEND entries "         \"${entry}\\n\"\n")
  endforeach()
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}_lsan_suppressions.cpp CONTENT
"// Made by vy_lsan_suppressions from testing/sanitizers/lsan.supp and the program's own entries.
extern \"C\" __attribute__((visibility(\"default\"), used)) const char* __lsan_default_suppressions() {
  return \"\"
@entries@;
}
" @ONLY)
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_lsan_suppressions.cpp)
endfunction()

# AddressSanitizer records where each block was allocated with its fast unwinder, which follows
# frame pointers and so stops inside a library built without them, as Debian's Qt is: the
# functions of Qt that called the allocation are not in the stack, and a suppression naming one
# cannot match. A program that needs such a suppression unwinds in full (at about twice the cost
# of its allocations).
function(vy_full_allocation_stacks target)
  file(CONFIGURE OUTPUT ${CMAKE_CURRENT_BINARY_DIR}/${target}_asan_options.cpp CONTENT
"// Made by vy_full_allocation_stacks.
extern \"C\" __attribute__((visibility(\"default\"), used)) const char* __asan_default_options() {
  return \"fast_unwind_on_malloc=0\";
}
")
  target_sources(${target} PRIVATE ${CMAKE_CURRENT_BINARY_DIR}/${target}_asan_options.cpp)
endfunction()

# The client's programs are built into one folder of the tree, side by side as an installation
# puts them into its version folder, so that the client finds the hall program beside itself
# (its own folder, FilePathMgr::getCurrentAppPath) with no setting, as scripts/run starts it.
set(VY_PROGRAM_FOLDER ${CMAKE_BINARY_DIR}/bin)
function(vy_client_program target)
  set_target_properties(${target} PROPERTIES RUNTIME_OUTPUT_DIRECTORY ${VY_PROGRAM_FOLDER})
endfunction()

# vy_test(NAME <name> SOURCES <files...> LIBS <libs...> [LABELS <labels...>] [SANITIZED] [ASAN_ONLY]
#         [FULL_STACKS] [LSAN_SUPPRESSIONS <entries...>])
# One executable per call; each test case runs in its own process, because the library's
# singletons cannot be restarted, and in a home of its own from the program's start on
# (testing/home/; scripts/home-guard checks it in scripts/test). Every test is built by the target sanitized_tests and runs
# under AddressSanitizer and UBSan, whose first finding fails it. SANITIZED also puts a Qt-free test in the ThreadSanitizer
# run (target tsan_tests); ASAN_ONLY keeps a test on Qt threads out of it: Debian's Qt is not
# built with TSan, so TSan cannot see the locks inside Qt (queued calls, QMutex) and reports
# their hand-offs as races. A test in the TSan run that links Qt fails the configuration.
# LSAN_SUPPRESSIONS adds leaks to ignore in this program only (see vy_lsan_suppressions);
# FULL_STACKS records whole allocation stacks (see vy_full_allocation_stacks).
function(vy_test)
  cmake_parse_arguments(T "SANITIZED;ASAN_ONLY;FULL_STACKS" "NAME" "SOURCES;LIBS;LABELS;LSAN_SUPPRESSIONS" ${ARGN})
  add_executable(${T_NAME} ${T_SOURCES})
  vy_lsan_suppressions(${T_NAME} ${T_LSAN_SUPPRESSIONS})
  if(T_FULL_STACKS)
    vy_full_allocation_stacks(${T_NAME})
  endif()
  vy_warnings(${T_NAME})
  target_link_libraries(${T_NAME} PRIVATE ${T_LIBS} vy_test_home GTest::gtest GTest::gmock GTest::gtest_main)
  add_dependencies(sanitized_tests ${T_NAME})
  set(labels ${T_LABELS})
  if(T_SANITIZED)
    list(APPEND labels sanitized)
  endif()
  if(T_ASAN_ONLY)
    list(APPEND labels asan_only)
  elseif(T_SANITIZED)
    add_dependencies(tsan_tests ${T_NAME})
    set_property(GLOBAL APPEND PROPERTY vy_tsan_tests ${T_NAME})
  endif()
  # Discovered tests take one label only (a list does not survive discovery), so the
  # labels are joined: "-L transport" and "-L sanitized" both match "transport-sanitized".
  list(JOIN labels "-" label)
  gtest_discover_tests(${T_NAME} DISCOVERY_MODE PRE_TEST PROPERTIES LABELS "${label}")
endfunction()

# Everything `target` links, directly or through other targets: target names and plain library
# names alike, each once, `target` itself first. vy_link_closure(<target> <out> PROCESS): all that
# a process of the program holds, also the object libraries a target takes in among its sources
# ($<TARGET_OBJECTS:...>) and the modules they load (vy_loads_module), with what those link.
function(vy_link_closure target out)
  set(seen)
  set(queue ${target})
  while(queue)
    list(POP_FRONT queue current)
    string(REGEX REPLACE "^\\$<LINK_ONLY:(.*)>$" "\\1" current "${current}")
    if(current IN_LIST seen)
      continue()
    endif()
    list(APPEND seen ${current})
    if(NOT TARGET ${current})
      continue()
    endif()
    get_target_property(type ${current} TYPE)
    if(NOT type STREQUAL "INTERFACE_LIBRARY")
      get_target_property(direct ${current} LINK_LIBRARIES)
      if(direct)
        list(APPEND queue ${direct})
      endif()
    endif()
    get_target_property(interface ${current} INTERFACE_LINK_LIBRARIES)
    if(interface)
      list(APPEND queue ${interface})
    endif()
    if("PROCESS" IN_LIST ARGN)
      if(NOT type STREQUAL "INTERFACE_LIBRARY")
        get_target_property(sources ${current} SOURCES)
        foreach(source IN LISTS sources)
          if(source MATCHES "^\\$<TARGET_OBJECTS:([^>]+)>$")
            list(APPEND queue ${CMAKE_MATCH_1})
          endif()
        endforeach()
      endif()
      get_target_property(modules ${current} VY_LOADED_MODULES)
      if(modules)
        list(APPEND queue ${modules})
      endif()
    endif()
  endwhile()
  set(${out} ${seen} PARENT_SCOPE)
endfunction()

# vy_loads_module(<target> <definition> <module>): the target loads the module when it is first
# needed (base/module_loader), from the path the compile definition gives it; a process that links
# the target maps the module's code, and registers its resources, beside its own.
function(vy_loads_module target definition module)
  target_compile_definitions(${target} PRIVATE ${definition}="$<TARGET_FILE:${module}>")
  set_property(TARGET ${target} APPEND PROPERTY VY_LOADED_MODULES ${module})
endfunction()

# Whether `target` or anything it links is Qt. Qt's imported targets are seen only where Qt was
# found, so they are known by name.
function(vy_links_qt target out)
  vy_link_closure(${target} linked)
  list(FILTER linked INCLUDE REGEX "^Qt5::")
  if(linked)
    set(${out} TRUE PARENT_SCOPE)
  else()
    set(${out} FALSE PARENT_SCOPE)
  endif()
endfunction()

# Run at the end of the configuration, when every target exists: the ThreadSanitizer run
# holds Qt-free tests only.
function(vy_check_tsan_tests)
  get_property(tests GLOBAL PROPERTY vy_tsan_tests)
  foreach(test IN LISTS tests)
    vy_links_qt(${test} qt)
    if(qt)
      message(SEND_ERROR "${test} links Qt but runs under ThreadSanitizer: declare it ASAN_ONLY")
    endif()
  endforeach()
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

# The targets built in a folder and every folder below it.
function(vy_targets_below dir out)
  get_property(targets DIRECTORY ${dir} PROPERTY BUILDSYSTEM_TARGETS)
  get_property(subdirs DIRECTORY ${dir} PROPERTY SUBDIRECTORIES)
  foreach(subdir IN LISTS subdirs)
    vy_targets_below(${subdir} below)
    list(APPEND targets ${below})
  endforeach()
  set(${out} ${targets} PARENT_SCOPE)
endfunction()

# Run at the end of the configuration: the target vy_programs builds every library, program and
# benchmark and the screenshot programs, but no test program or test support. CI builds it in
# the default tree; the tests themselves are built and run in the sanitizer trees.
function(vy_add_programs_target)
  add_custom_target(vy_programs)
  vy_targets_below(${PROJECT_SOURCE_DIR} targets)
  foreach(target IN LISTS targets)
    get_target_property(type ${target} TYPE)
    if(NOT type MATCHES "^(EXECUTABLE|SHARED_LIBRARY|STATIC_LIBRARY|MODULE_LIBRARY)$")
      continue()
    endif()
    get_target_property(folder ${target} SOURCE_DIR)
    if(folder MATCHES "/(tests|testing)(/|$)" AND NOT target MATCHES "_screenshots$")
      continue()
    endif()
    add_dependencies(vy_programs ${target})
  endforeach()
endfunction()
