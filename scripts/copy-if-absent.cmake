# Copies SRC to DST only when DST does not exist yet, so a rebuild keeps the user's settings.
if(NOT EXISTS "${DST}")
  file(COPY_FILE "${SRC}" "${DST}")
endif()
