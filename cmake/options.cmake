# How everything is compiled and linked. There is one build: what is tested is what is shipped.
set(CMAKE_CXX_STANDARD 20)
set(CMAKE_CXX_EXTENSIONS OFF)
set(CMAKE_SHARED_LIBRARY_PREFIX "")
set(CMAKE_SHARED_MODULE_PREFIX "")

set(DIST_DIR ${PROJECT_SOURCE_DIR}/build/dist)

add_compile_definitions(
  WIN32_LEAN_AND_MEAN NOMINMAX _WIN32_WINNT=0x0601 __USE_MINGW_ANSI_STDIO=1 _GLIBCXX_ASSERTIONS)
add_compile_options(
  "$<$<COMPILE_LANGUAGE:C,CXX>:-O2;-Wall;-Wextra;-Wshadow;-Werror;-fstack-protector-strong>"
  "$<$<COMPILE_LANGUAGE:C,CXX>:-fsanitize=undefined;-fsanitize-undefined-trap-on-error>"
  # Failures are result codes. With no exceptions, none can cross an export or a window procedure.
  "$<$<COMPILE_LANGUAGE:CXX>:-fno-exceptions;-fno-sanitize=vptr>")
add_link_options(-static -fstack-protector-strong LINKER:--nxcompat,--dynamicbase,--kill-at)

# Puts the file of `target` into build/dist under the name `file`.
function(q9_ship target file)
  cmake_path(GET file STEM stem)
  cmake_path(GET file EXTENSION extension)
  set_target_properties(${target} PROPERTIES
    OUTPUT_NAME ${stem} SUFFIX ${extension}
    RUNTIME_OUTPUT_DIRECTORY ${DIST_DIR} LIBRARY_OUTPUT_DIRECTORY ${DIST_DIR})
  target_link_options(${target} PRIVATE -s)
endfunction()
