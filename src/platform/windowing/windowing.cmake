# Windows and their placement: the form, the keeper that puts each shown window where it belongs, frame placement,
# animation, the common dialogs, whether a window can be seen, and the screens. Includes system/ and widgets/.
target_sources(horaweld_core PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Coverage.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FramePlacement.cpp
)
target_sources(horaweld_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Animation.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Dialogs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Form.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Geometry.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Screen.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Visibility.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowCalls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowKeeper.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WindowPlace.cpp
)
