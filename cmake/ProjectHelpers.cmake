# The small CMake vocabulary of the project.

# The heavy headers nearly every file includes, compiled once per target
# (precompiled headers). Parsing Qt and the standard library is most of
# what a file of ours costs to compile.
set(KVQ_PCH_HEADERS
  <QString> <QStringList> <QVariant> <QList> <QVector> <QHash> <QMap> <QSet>
  <QDate> <QDateTime> <QDir> <QFile> <QFileInfo> <QRegularExpression>
  <algorithm> <functional> <memory> <optional> <vector>)
set(KVQ_PCH_WIDGET_HEADERS
  <QApplication> <QWidget> <QLabel> <QLineEdit> <QPushButton> <QVBoxLayout> <QKeyEvent>)
set(KVQ_PCH_TEST_HEADERS <gtest/gtest.h>)

# Compile options every target of ours gets.
function(kvq_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  # Every conversion between bytes and text must be explicit (code page 1252 vs. UTF-8).
  target_compile_definitions(${target} PRIVATE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER)
endfunction()

# The test code: light optimisation, since its time goes into the libraries
# it calls, and the optimiser's passes over large test files cost more than
# they save.
function(kvq_test_defaults target)
  kvq_target_defaults(${target})
  target_compile_options(${target} PRIVATE -O1)
endfunction()

# add_project_test(<name> SOURCES <files...> [GUI])
# One test executable per folder. GUI tests link the widgets library and run
# on Qt's offscreen platform, so they need no display.
function(add_project_test name)
  cmake_parse_arguments(ARG "GUI" "" "SOURCES" ${ARGN})
  add_executable(${name} ${ARG_SOURCES})
  kvq_test_defaults(${name})
  target_link_libraries(${name} PRIVATE test_support GTest::gtest)
  if(ARG_GUI)
    target_link_libraries(${name} PRIVATE widgets test_gui_main)
    target_precompile_headers(${name} REUSE_FROM test_gui_pch)
  else()
    target_link_libraries(${name} PRIVATE core GTest::gtest_main)
    target_precompile_headers(${name} REUSE_FROM test_pch)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  set_tests_properties(${name} PROPERTIES
    ENVIRONMENT "QT_QPA_PLATFORM=offscreen;TZ=Europe/Berlin;LC_ALL=C.UTF-8;LANG=C.UTF-8"
    TIMEOUT 300)
endfunction()
