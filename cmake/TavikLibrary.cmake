# tavik_library(<target> <folder> <deps...>)
# Every .cpp/.h directly in <folder> belongs to the library (no recursion:
# sub-folders such as main/ hold executables or resources of their own).
# A .qrc file in the folder is compiled in as well.
function(tavik_library target folder)
  file(GLOB _src CONFIGURE_DEPENDS
       ${PROJECT_SOURCE_DIR}/${folder}/*.cpp
       ${PROJECT_SOURCE_DIR}/${folder}/*.h
       ${PROJECT_SOURCE_DIR}/${folder}/*.qrc)
  set(_cpp ${_src})
  list(FILTER _cpp INCLUDE REGEX "\\.cpp$")
  if(_cpp)
    add_library(${target} STATIC ${_src})
    target_include_directories(${target} PUBLIC ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} PUBLIC ${ARGN})
  else()
    add_library(${target} INTERFACE)
    target_include_directories(${target} INTERFACE ${PROJECT_SOURCE_DIR})
    target_link_libraries(${target} INTERFACE ${ARGN})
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
