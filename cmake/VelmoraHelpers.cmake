# Where an installation puts the program and its data files. The program finds its data folder
# from its own folder, so an installation works under any prefix (and after it is moved).
set(VELMORA_INSTALL_BIN_DIR bin)
set(VELMORA_INSTALL_DATA_DIR share/velmora)
# The libraries the program loads when it first needs them.
set(VELMORA_INSTALL_LIBRARY_DIR lib/velmora)
file(RELATIVE_PATH VELMORA_DATA_DIR_FROM_PROGRAM /prefix/${VELMORA_INSTALL_BIN_DIR}
     /prefix/${VELMORA_INSTALL_DATA_DIR})
file(RELATIVE_PATH VELMORA_LIBRARY_DIR_FROM_PROGRAM /prefix/${VELMORA_INSTALL_BIN_DIR}
     /prefix/${VELMORA_INSTALL_LIBRARY_DIR})

# Settings every target of the project links: language level, warnings, Qt defines.
add_library(velmora_common_cfg INTERFACE)
target_compile_features(velmora_common_cfg INTERFACE cxx_std_20)
target_compile_options(velmora_common_cfg INTERFACE -Wall -Wextra -Wshadow)
target_compile_definitions(velmora_common_cfg INTERFACE
  QT_NO_CAST_FROM_ASCII QT_NO_CAST_TO_ASCII
  VELMORA_WEB_HOST="${VELMORA_WEB_HOST}"
  VELMORA_DATA_DIR="${CMAKE_INSTALL_PREFIX}/${VELMORA_INSTALL_DATA_DIR}"
  VELMORA_DATA_DIR_FROM_PROGRAM="${VELMORA_DATA_DIR_FROM_PROGRAM}")
target_include_directories(velmora_common_cfg INTERFACE ${PROJECT_SOURCE_DIR}/src)
if(VELMORA_WERROR)
  target_compile_options(velmora_common_cfg INTERFACE -Werror)
endif()
if(VELMORA_FUZZ)
  # Coverage for libFuzzer in every library, not only in the fuzz targets' own files.
  target_compile_options(velmora_common_cfg INTERFACE -fsanitize=fuzzer-no-link)
endif()
if(VELMORA_SANITIZE)
  target_compile_options(velmora_common_cfg INTERFACE -fsanitize=${VELMORA_SANITIZE} -fno-omit-frame-pointer)
  target_link_options(velmora_common_cfg INTERFACE -fsanitize=${VELMORA_SANITIZE})
endif()

# velmora_library(NAME <target> [EXCLUDE <file...>] DEPS <targets...>)
# One static library per source folder; its sources are the .cpp files of the folder, but for
# the files named in EXCLUDE (a program's own main).
function(velmora_library)
  cmake_parse_arguments(ARG "" "NAME" "EXCLUDE;DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp)
  foreach(e IN LISTS ARG_EXCLUDE)
    list(REMOVE_ITEM sources ${CMAKE_CURRENT_SOURCE_DIR}/${e})
  endforeach()
  if(NOT sources)
    # A folder whose code has not been written yet still gives its target.
    add_library(${ARG_NAME} INTERFACE)
    target_link_libraries(${ARG_NAME} INTERFACE velmora_common_cfg ${ARG_DEPS})
    return()
  endif()
  add_library(${ARG_NAME} STATIC ${sources})
  target_link_libraries(${ARG_NAME} PUBLIC velmora_common_cfg ${ARG_DEPS})
endfunction()

# velmora_test(NAME <exe> [GUI] DIR <folder> DEPS <targets...>)
# One test program per tests/<folder>; GUI ones get a QApplication. The test mains set the
# offscreen platform and the dummy sound driver.
function(velmora_test)
  cmake_parse_arguments(ARG "GUI" "NAME;DIR" "DEPS" ${ARGN})
  file(GLOB sources CONFIGURE_DEPENDS ${ARG_DIR}/*.cpp)
  if(NOT sources)
    return()
  endif()
  if(ARG_GUI)
    set(main_lib velmora_test_gui_main)
    set(label gui)
  else()
    set(main_lib velmora_test_main)
    set(label core)
  endif()
  add_executable(${ARG_NAME} ${sources})
  target_link_libraries(${ARG_NAME} PRIVATE ${main_lib} velmora_test_support ${ARG_DEPS})
  gtest_discover_tests(${ARG_NAME}
    WORKING_DIRECTORY ${CMAKE_CURRENT_BINARY_DIR}
    PROPERTIES LABELS ${label}
    DISCOVERY_TIMEOUT 60)
endfunction()
