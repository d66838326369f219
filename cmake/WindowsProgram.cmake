# What makes a Windows program of an executable: no console window, the C and C++ runtimes and Qt linked in (only
# Windows' own DLLs are needed), and the resources Explorer and the loader read: the icon, the version, the
# manifest (per-monitor DPI awareness v2, common controls 6). The icon is drawn at build time from the repository's
# PNG by ImageMagick and packed by icoutils.
find_program(HORAWELD_CONVERT convert REQUIRED)
find_program(HORAWELD_ICOTOOL icotool REQUIRED)

function(horaweld_windows_icon source ico)
  set(pictures "")
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/windows-icon)
  # The sizes Explorer and the taskbar ask for at 100 % to 200 % scaling; the largest kept as PNG in the file.
  foreach(size 16 20 24 32 40 48 64 128 256)
    set(picture ${dir}/${size}.png)
    add_custom_command(OUTPUT ${picture}
      COMMAND ${CMAKE_COMMAND} -E make_directory ${dir}
      COMMAND ${HORAWELD_CONVERT} ${source} -filter Lanczos -resize ${size}x${size}! -depth 8 PNG32:${picture}
      DEPENDS ${source}
      VERBATIM)
    list(APPEND pictures ${picture})
  endforeach()
  list(POP_BACK pictures largest)
  add_custom_command(OUTPUT ${ico}
    COMMAND ${HORAWELD_ICOTOOL} --create --output=${ico} ${pictures} --raw=${largest}
    DEPENDS ${pictures} ${largest}
    VERBATIM)
endfunction()

function(horaweld_windows_program target)
  set(dir ${CMAKE_CURRENT_BINARY_DIR}/windows-resources)
  set(HORAWELD_WINDOWS_ICON ${dir}/horaweld.ico)
  set(HORAWELD_WINDOWS_MANIFEST ${dir}/horaweld.manifest)
  horaweld_windows_icon(${PROJECT_SOURCE_DIR}/resources/horaweld.png ${HORAWELD_WINDOWS_ICON})
  configure_file(${PROJECT_SOURCE_DIR}/resources/windows/horaweld.manifest.in ${HORAWELD_WINDOWS_MANIFEST} @ONLY)
  configure_file(${PROJECT_SOURCE_DIR}/resources/windows/horaweld.rc.in ${dir}/${target}.rc @ONLY)
  # windres does not see the files the script names: the icon is made first, and a change of either rebuilds it.
  set_source_files_properties(${dir}/${target}.rc PROPERTIES
    OBJECT_DEPENDS "${HORAWELD_WINDOWS_ICON};${HORAWELD_WINDOWS_MANIFEST}")
  target_sources(${target} PRIVATE ${dir}/${target}.rc)
  set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE TRUE)
  # Optimised builds ship without their symbols (a third of the size).
  target_link_options(${target} PRIVATE -static $<$<CONFIG:Release,MinSizeRel>:-s>)
endfunction()
