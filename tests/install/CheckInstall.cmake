# Installs the build into a fresh prefix, as `cmake --install` does for a
# person, and checks that the desktop finds the program, its entry and its icon.
file(REMOVE_RECURSE "${PREFIX}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BUILD}" --prefix "${PREFIX}" RESULT_VARIABLE failed
                OUTPUT_QUIET)
if(failed)
  message(FATAL_ERROR "cmake --install failed")
endif()

foreach(file bin/brisko share/applications/brisko.desktop share/icons/hicolor/scalable/apps/brisko.svg)
  if(NOT EXISTS "${PREFIX}/${file}")
    message(FATAL_ERROR "not installed: ${file}")
  endif()
endforeach()

file(READ "${PREFIX}/share/applications/brisko.desktop" entry)
foreach(line "[Desktop Entry]" "Type=Application" "Name=Brisko" "Exec=brisko %F" "Icon=brisko")
  string(FIND "\n${entry}" "\n${line}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the desktop entry lacks the line: ${line}")
  endif()
endforeach()

file(READ "${PREFIX}/share/icons/hicolor/scalable/apps/brisko.svg" icon)
if(NOT icon MATCHES "<svg")
  message(FATAL_ERROR "the icon is not an SVG drawing")
endif()
