# The widget kit: labels, buttons, menus and the other controls, text lines and boxes, the warning mark, the
# colours, fonts and twips they are drawn in, and what screen readers are told of them. Includes system/.
target_sources(horaweld_ui PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/Accessibility.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Colours.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Controls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Fonts.cpp
  ${CMAKE_CURRENT_LIST_DIR}/FormControls.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Inputs.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextBox.cpp
  ${CMAKE_CURRENT_LIST_DIR}/TextLine.cpp
  ${CMAKE_CURRENT_LIST_DIR}/Twips.cpp
  ${CMAKE_CURRENT_LIST_DIR}/WarningMark.cpp
)
