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

# Unity build: the sources of a target are compiled in batches, one batch a
# folder, each batch one file that includes its sources. Most of a file's
# compile time goes into the Qt and standard-library templates it
# instantiates and optimises; a batch does that once for all its files.
# The batch files include their sources by paths relative to themselves, so
# that a fresh clone, whose build folder lies at the same place within its
# tree, still reuses the compiler cache's objects.
# Files are batched only with files of their own folder; two files of one
# folder must not both define a helper of the same name in an anonymous
# namespace. A file with compile settings of its own (definitions, options,
# include folders) or SKIP_UNITY_BUILD_INCLUSION set is compiled alone.
option(KVQ_UNITY_BUILD "Compile each folder's sources in batches" ON)
set(KVQ_UNITY_BATCH_SIZE 8 CACHE STRING "Sources per batch of the unity build")

function(kvq_unity_build target)
  if(NOT KVQ_UNITY_BUILD)
    return()
  endif()
  get_target_property(sources ${target} SOURCES)
  get_target_property(source_dir ${target} SOURCE_DIR)
  get_target_property(binary_dir ${target} BINARY_DIR)
  set(unity_dir ${binary_dir}/unity/${target})
  set(folders)
  foreach(source IN LISTS sources)
    if(NOT source MATCHES "\\.cpp$")
      continue()
    endif()
    cmake_path(ABSOLUTE_PATH source BASE_DIRECTORY ${source_dir} NORMALIZE OUTPUT_VARIABLE file)
    set(alone FALSE)
    foreach(property SKIP_UNITY_BUILD_INCLUSION SKIP_PRECOMPILE_HEADERS COMPILE_DEFINITIONS
                     COMPILE_OPTIONS INCLUDE_DIRECTORIES)
      get_source_file_property(value ${file} TARGET_DIRECTORY ${target} ${property})
      if(value)
        set(alone TRUE)
      endif()
    endforeach()
    if(alone)
      continue()
    endif()
    cmake_path(GET file PARENT_PATH folder)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    if(NOT DEFINED files_${key})
      list(APPEND folders ${folder})
    endif()
    list(APPEND files_${key} ${file})
  endforeach()

  set(batches)
  foreach(folder IN LISTS folders)
    string(MAKE_C_IDENTIFIER "${folder}" key)
    set(files ${files_${key}})
    list(LENGTH files count)
    if(count LESS 2)
      continue()
    endif()
    list(SORT files)
    file(RELATIVE_PATH name ${PROJECT_SOURCE_DIR} ${folder})
    string(MAKE_C_IDENTIFIER "${name}" name)
    set(index 0)
    set(content "")
    set(in_batch 0)
    foreach(file IN LISTS files)
      file(RELATIVE_PATH include ${unity_dir} ${file})
      string(APPEND content "#include \"${include}\"\n")
      math(EXPR in_batch "${in_batch} + 1")
      if(in_batch EQUAL KVQ_UNITY_BATCH_SIZE)
        file(CONFIGURE OUTPUT ${unity_dir}/${name}_${index}.cpp CONTENT "${content}" @ONLY)
        list(APPEND batches ${unity_dir}/${name}_${index}.cpp)
        math(EXPR index "${index} + 1")
        set(content "")
        set(in_batch 0)
      endif()
    endforeach()
    if(in_batch GREATER 0)
      file(CONFIGURE OUTPUT ${unity_dir}/${name}_${index}.cpp CONTENT "${content}" @ONLY)
      list(APPEND batches ${unity_dir}/${name}_${index}.cpp)
    endif()
    # The sources stay in the target, for Qt's code generator and the
    # editors, but are compiled only through their batch.
    set_source_files_properties(${files} TARGET_DIRECTORY ${target} PROPERTIES HEADER_FILE_ONLY ON)
  endforeach()
  if(batches)
    target_sources(${target} PRIVATE ${batches})
    set_source_files_properties(${batches} TARGET_DIRECTORY ${target} PROPERTIES SKIP_AUTOGEN ON)
  endif()
endfunction()

# Compile options every target of ours gets.
function(kvq_target_defaults target)
  target_compile_options(${target} PRIVATE -Wall -Wextra -Wpedantic -Wno-missing-field-initializers)
  # A Status or a Result is handled or passed on, never dropped: a call
  # statement alone that drops one (a method's too, which check-results
  # cannot tell by its name) does not build.
  target_compile_options(${target} PRIVATE -Werror=unused-result)
  # Every conversion between bytes and text must be explicit (code page 1252 vs. UTF-8).
  target_compile_definitions(${target} PRIVATE
    QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII QT_NO_CAST_FROM_BYTEARRAY
    QT_NO_URL_CAST_FROM_STRING QT_USE_QSTRINGBUILDER)
endfunction()

# The test code: not optimised. Its run time goes into the libraries it
# calls and the databases; the optimiser's passes over the large test
# batches cost half of their compile time and save nothing a test run shows.
function(kvq_test_defaults target)
  kvq_target_defaults(${target})
  target_compile_options(${target} PRIVATE -O0)
endfunction()

# The folder the tests make their installations in. The tests create and
# drop hundreds of small databases, and on a disk most of their time went
# into the file system's syncs; a memory file system with room to spare
# serves them in a third of the time. Empty: the system's temporary folder.
set(default_test_temp_dir "")
if(IS_DIRECTORY /dev/shm)
  execute_process(COMMAND df -Pk /dev/shm OUTPUT_VARIABLE shm_usage RESULT_VARIABLE shm_result ERROR_QUIET)
  if(shm_result EQUAL 0 AND shm_usage MATCHES "\n[^ ]+ +[0-9]+ +[0-9]+ +([0-9]+)")
    if(CMAKE_MATCH_1 GREATER_EQUAL 2000000)
      set(default_test_temp_dir /dev/shm)
    endif()
  endif()
endif()
set(KVQ_TEST_TEMP_DIR "${default_test_temp_dir}" CACHE PATH "Temporary folder of the tests (empty: the system's)")

# Seconds a test entry may run before ctest stops it. A build under the
# sanitizers runs several times slower (scripts/test-sanitized).
set(KVQ_TEST_TIMEOUT 300 CACHE STRING "Seconds a ctest entry may run")

# The environment of every test run, here alone: ctest sets it, and
# scripts/test-one reads it from ctest for the single tests it runs. A
# screen (<width>x<height>) gives the offscreen platform a screen of that
# size (tests/support/GuiTestMain.cpp).
function(kvq_test_environment out screen)
  set(environment "QT_QPA_PLATFORM=offscreen;TZ=Europe/Berlin;LC_ALL=C.UTF-8;LANG=C.UTF-8")
  if(KVQ_TEST_TEMP_DIR)
    list(APPEND environment "TMPDIR=${KVQ_TEST_TEMP_DIR}")
  endif()
  if(screen)
    list(APPEND environment "KVQ_TEST_SCREEN=${screen}")
  endif()
  set(${out} "${environment}" PARENT_SCOPE)
endfunction()

# add_project_test(<name> SOURCES <files...> [GUI] [SCREEN <width>x<height>]
#                  [CASES <test names...>])
# One test executable per folder. GUI tests link the widgets library and run
# on Qt's offscreen platform, so they need no display; SCREEN gives them a
# screen of that size in place of the platform's 800x800. CASES makes each
# named GoogleTest case a ctest entry of its own (<name>.<case>), so that
# long tests of one executable run side by side; the tests no case names
# run in the entry <name>.others.
function(add_project_test name)
  cmake_parse_arguments(ARG "GUI" "SCREEN" "SOURCES;CASES" ${ARGN})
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
  # At the end of the folder's list file, so that sources added to the
  # test after this call are batched too.
  cmake_language(EVAL CODE "cmake_language(DEFER CALL kvq_unity_build [[${name}]])")
  kvq_test_environment(environment "${ARG_SCREEN}")
  set(entries)
  if(ARG_CASES)
    foreach(case IN LISTS ARG_CASES)
      add_test(NAME ${name}.${case} COMMAND ${name} --gtest_filter=${case})
      # A case that names no test (renamed, or lost in a merge) would pass
      # while running nothing.
      set_tests_properties(${name}.${case} PROPERTIES FAIL_REGULAR_EXPRESSION "Running 0 tests")
      list(APPEND entries ${name}.${case})
    endforeach()
    # The tests of the executable that no case names still run, together.
    list(JOIN ARG_CASES ":" named)
    add_test(NAME ${name}.others COMMAND ${name} --gtest_filter=-${named})
    list(APPEND entries ${name}.others)
  else()
    add_test(NAME ${name} COMMAND ${name})
    list(APPEND entries ${name})
  endif()
  set_tests_properties(${entries} PROPERTIES
    ENVIRONMENT "${environment}"
    TIMEOUT ${KVQ_TEST_TIMEOUT})
endfunction()

# add_project_test_on_screen(<name> <width>x<height> <test names...>)
# The named GoogleTest cases of a test executable once more, each a ctest
# entry <name>.<case>.<width>x<height> on a screen of that size.
function(add_project_test_on_screen name screen)
  kvq_test_environment(environment "${screen}")
  foreach(case IN LISTS ARGN)
    add_test(NAME ${name}.${case}.${screen} COMMAND ${name} --gtest_filter=${case})
    set_tests_properties(${name}.${case}.${screen} PROPERTIES
      FAIL_REGULAR_EXPRESSION "Running 0 tests"
      ENVIRONMENT "${environment}"
      TIMEOUT ${KVQ_TEST_TIMEOUT})
  endforeach()
endfunction()
