# Widget tests and screenshot programs for every widget library (kitvel, fronvel, ...).
#
# vy_widget_test(NAME <name> SOURCES <files...> LIBS <libs...> [LABELS <labels...>] [X11|DESKTOP])
#   A GoogleTest executable run by ctest, one process per case, under the sanitizer presets'
#   AddressSanitizer run. Its main (widget_test_main.cpp) makes a QApplication on the
#   offscreen platform with LANG=C.UTF-8, and fails the test on any "QObject::connect:"
#   warning. The test resource bundle (":/test/...") is linked in.
#   X11 runs it on the xcb platform under xvfb-run instead, with the label x11, for what the
#   offscreen platform cannot do (grabbing the screen, global keys, native windows). DESKTOP is
#   X11 with the fluxbox window manager and its system tray beside the test (run-under-desktop).
#
# vy_screenshot_program(NAME <name> [CLIENT] SOURCES <files...> LIBS <libs...>)
#   An executable named <name> that scripts/screenshots finds by its "_screenshots" suffix and
#   runs under Xvfb with the output folder as its argument; its sources register windows with
#   VY_SCREENSHOT (screenshot_main.h), one PNG per window. CLIENT draws them in the client's
#   face, as the client's start does. It runs in a home of its own (testing/home/test_home.h).
find_package(Qt5 REQUIRED COMPONENTS Test)
set(VY_WIDGET_TEST_SUPPORT ${CMAKE_CURRENT_LIST_DIR})

add_library(vy_widget_test_support OBJECT
  ${VY_WIDGET_TEST_SUPPORT}/widget_test_main.cpp
  ${VY_WIDGET_TEST_SUPPORT}/widget_test_support.h
  ${VY_WIDGET_TEST_SUPPORT}/desktop_input.h
  ${VY_WIDGET_TEST_SUPPORT}/../resources/test_pictures.qrc)
set_target_properties(vy_widget_test_support PROPERTIES AUTOMOC ON AUTORCC ON)
target_include_directories(vy_widget_test_support PUBLIC ${VY_WIDGET_TEST_SUPPORT})
target_link_libraries(vy_widget_test_support PUBLIC Qt5::Widgets Qt5::Test GTest::gtest)

function(vy_widget_test)
  cmake_parse_arguments(T "X11;DESKTOP" "NAME" "SOURCES;LIBS;LABELS" ${ARGN})
  set(labels ${T_LABELS})
  if(T_X11 OR T_DESKTOP)
    list(APPEND labels x11)
    # ctest runs the discovery and every case through the emulator, each under its own Xvfb;
    # the new target takes it from this variable (the folder of this file, wherever the calling
    # test lives).
    if(T_DESKTOP)
      set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/run-under-desktop")
    else()
      set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/run-under-xvfb")
    endif()
  endif()
  # Qt's offscreen platform never frees its screen (a QObject) at exit, the xcb platform's D-Bus
  # session keeps a buffer, and WebKit keeps its process-wide caches. Qt is built without frame
  # pointers, so those stacks end inside Qt and D-Bus; leaks made by our code carry our frames.
  vy_test(NAME ${T_NAME} SOURCES ${T_SOURCES}
    LIBS ${T_LIBS} vy_widget_test_support LABELS ${labels} SANITIZED ASAN_ONLY
    LSAN_SUPPRESSIONS leak:QScreen::QScreen leak:QObject::QObject leak:QPlatformScreen::QPlatformScreen
      leak:QWindowSystemInterface::handleScreenAdded leak:QtSharedPointer::ExternalRefCountData::getAndRef
      leak:libdbus-1.so leak:libQt5WebKit.so)
  set_target_properties(${T_NAME} PROPERTIES AUTOMOC ON)
endfunction()

add_library(vy_screenshot_support OBJECT ${VY_WIDGET_TEST_SUPPORT}/screenshot_main.cpp
  ${VY_WIDGET_TEST_SUPPORT}/screenshot_main.h)
target_include_directories(vy_screenshot_support PUBLIC ${VY_WIDGET_TEST_SUPPORT})
target_link_libraries(vy_screenshot_support PUBLIC vy_qt_chinese Qt5::Widgets Qt5::Test)
# The client's windows are photographed in the client's face (CLIENT); the hall program's in its own.
add_library(vy_screenshot_client_face OBJECT ${VY_WIDGET_TEST_SUPPORT}/client_face.cpp)
target_link_libraries(vy_screenshot_client_face PUBLIC vy_screenshot_support kitvel)

function(vy_screenshot_program)
  cmake_parse_arguments(S "CLIENT" "NAME" "SOURCES;LIBS" ${ARGN})
  add_executable(${S_NAME} ${S_SOURCES})
  set_target_properties(${S_NAME} PROPERTIES AUTOMOC ON)
  # In a home of its own (testing/home/): the windows show what a fresh user's home holds, never
  # the settings of whoever photographs them.
  target_link_libraries(${S_NAME} PRIVATE ${S_LIBS} vy_screenshot_support vy_test_home)
  if(S_CLIENT)
    target_link_libraries(${S_NAME} PRIVATE vy_screenshot_client_face)
  endif()
  vy_warnings(${S_NAME})
endfunction()
