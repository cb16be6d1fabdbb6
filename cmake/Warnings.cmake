# One place for the flags every target of ours is built with. -Wnull-dereference is left out: at -O3 GCC 12
# raises it inside std::shared_ptr itself.
add_library(varnolo_flags INTERFACE)
target_compile_options(varnolo_flags INTERFACE
  -Wall -Wextra -Wpedantic -Wshadow -Wnon-virtual-dtor -Wold-style-cast -Wcast-align
  -Woverloaded-virtual -Wimplicit-fallthrough -Wno-missing-field-initializers)
if(VARNOLO_WARNINGS_AS_ERRORS)
  target_compile_options(varnolo_flags INTERFACE -Werror)
  # At -O3 GCC 12 sees overlapping copies inside std::string's operator+ ("p" + std::to_string(i)) that
  # cannot happen; it stays a warning in the optimised builds (only there, so that clang-tidy, which reads the
  # debug build's flags, meets no option it does not know).
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU" AND CMAKE_CXX_COMPILER_VERSION VERSION_LESS 13)
    target_compile_options(varnolo_flags INTERFACE $<$<NOT:$<CONFIG:Debug>>:-Wno-error=restrict>)
  endif()
endif()
if(VARNOLO_SANITIZE)
  target_compile_options(varnolo_flags INTERFACE -fsanitize=address,undefined -fno-omit-frame-pointer
    -fno-sanitize-recover=undefined)
  target_link_options(varnolo_flags INTERFACE -fsanitize=address,undefined)
  # Clang counts a float too large for the integer it is converted to as undefined behaviour; GCC checks it
  # only when asked.
  if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
    target_compile_options(varnolo_flags INTERFACE -fsanitize=float-cast-overflow
      -fno-sanitize-recover=float-cast-overflow)
    target_link_options(varnolo_flags INTERFACE -fsanitize=float-cast-overflow)
  endif()
endif()
# The fuzz targets link our libraries, so those carry the fuzzer's coverage hooks and the sanitizers too.
if(VARNOLO_FUZZ AND CMAKE_CXX_COMPILER_ID MATCHES "Clang")
  target_compile_options(varnolo_flags INTERFACE -fsanitize=fuzzer-no-link,address,undefined
    -fno-omit-frame-pointer -fno-sanitize-recover=undefined)
  target_link_options(varnolo_flags INTERFACE -fsanitize=address,undefined)
endif()

# Third-party headers are system headers to us: their warnings are not ours to fix.
function(varnolo_target name)
  target_link_libraries(${name} PRIVATE varnolo_flags)
  target_include_directories(${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
endfunction()
