# Headers nearly every file includes, parsed once per target instead of once
# per file. Only Qt and standard headers: the project's own change too often.
set(TAVIK_PCH_CORE
    <QByteArray> <QByteArrayList> <QString> <QStringList> <QList> <QVector> <QMap> <QHash>
    <QFile> <QDir> <QFileInfo> <QSaveFile> <QDateTime> <QTimer> <QElapsedTimer> <QPointer>
    <QCoreApplication> <QRegularExpression> <QThread> <QBuffer> <QUrl> <QLocale>
    <algorithm> <array> <cmath> <cstdint> <cstring> <functional> <memory> <optional> <utility> <vector>)
set(TAVIK_PCH_WIDGETS ${TAVIK_PCH_CORE}
    <QApplication> <QWidget> <QDialog> <QAction> <QEvent> <QKeyEvent> <QSignalBlocker>
    <QLabel> <QComboBox> <QGroupBox> <QPushButton> <QLineEdit> <QCheckBox> <QSpinBox> <QTabWidget>
    <QListWidget> <QTimeEdit> <QPlainTextEdit> <QVBoxLayout> <QHBoxLayout> <QFrame> <QMenu>
    <QHeaderView> <QTreeWidget> <QProgressBar> <QScrollArea> <QRadioButton> <QToolButton>)
set(TAVIK_PCH_TESTS ${TAVIK_PCH_WIDGETS} <gtest/gtest.h> <QTest>)

# tavik_precompile(<target> [TESTS]): the target's precompiled header. A
# library that reaches no Qt Widgets (none of its links is Qt6::Widgets or a
# project library that has them) gets the Qt Core list. One header is built
# per list and the other targets of the list reuse it: under the sanitizers
# each is a quarter of a gigabyte, and they would all be the same.
function(tavik_precompile target)
  if(NOT TAVIK_PCH)
    return()
  endif()
  if(ARGN STREQUAL "TESTS")
    _tavik_precompile_list(${target} TESTS ${TAVIK_PCH_TESTS})
    return()
  endif()
  get_target_property(_deps ${target} LINK_LIBRARIES)
  get_property(_with_widgets GLOBAL PROPERTY TAVIK_WIDGET_LIBRARIES)
  foreach(_d IN LISTS _deps)
    if(_d STREQUAL "Qt6::Widgets" OR _d IN_LIST _with_widgets)
      set_property(GLOBAL APPEND PROPERTY TAVIK_WIDGET_LIBRARIES ${target})
      _tavik_precompile_list(${target} WIDGETS ${TAVIK_PCH_WIDGETS})
      return()
    endif()
  endforeach()
  _tavik_precompile_list(${target} CORE ${TAVIK_PCH_CORE})
endfunction()

# The first target of a list builds its header; the later ones reuse it.
function(_tavik_precompile_list target list)
  get_property(_owner GLOBAL PROPERTY TAVIK_PCH_OWNER_${list})
  if(_owner)
    target_precompile_headers(${target} REUSE_FROM ${_owner})
  else()
    set_property(GLOBAL PROPERTY TAVIK_PCH_OWNER_${list} ${target})
    target_precompile_headers(${target} PRIVATE ${ARGN})
  endif()
endfunction()

# tavik_library(<target> <folder> <deps...> [SUBFOLDERS <sub>...])
# Every .cpp/.h directly in <folder>, and in each sub-folder named after
# SUBFOLDERS, belongs to the library (no recursion: other sub-folders such as
# main/ hold executables or resources of their own).
# A .qrc file in the folder is compiled in as well.
function(tavik_library target folder)
  cmake_parse_arguments(PARSE_ARGV 2 _lib "" "" SUBFOLDERS)
  set(_dirs ${folder})
  foreach(_sub IN LISTS _lib_SUBFOLDERS)
    list(APPEND _dirs ${folder}/${_sub})
  endforeach()
  set(_globs)
  foreach(_dir IN LISTS _dirs)
    list(APPEND _globs ${PROJECT_SOURCE_DIR}/${_dir}/*.cpp ${PROJECT_SOURCE_DIR}/${_dir}/*.h
         ${PROJECT_SOURCE_DIR}/${_dir}/*.qrc)
  endforeach()
  file(GLOB _src CONFIGURE_DEPENDS ${_globs})
  set(_cpp ${_src})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  if(_cpp)
    add_library(${target} STATIC ${_src})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${_lib_UNPARSED_ARGUMENTS})
    tavik_precompile(${target})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${_lib_UNPARSED_ARGUMENTS})
  endif()
endfunction()

# tavik_state_reset(<target> <function>): <function>, a `void <function>()`
# of the global namespace, puts back the program-wide state the library owns.
# Every program that links the library, directly or not, links the function
# too (a static library's member is otherwise left out unless something calls
# it), so that the test main's listener finds it; see tests/support/TestMain.cpp.
function(tavik_state_reset target function)
  string(LENGTH "${function}" _len)
  # The function's linker name (Itanium C++ ABI).
  target_link_options(${target} INTERFACE "LINKER:--undefined=_Z${_len}${function}v")
endfunction()
