# windowing/WindowSystem.h without a window system to ask: the plain answers (false, Qt's own behaviour).
# Includes system/, widgets/, windowing/ and itself.
target_sources(horaweld_ui PRIVATE ${CMAKE_CURRENT_LIST_DIR}/WindowSystem.cpp)
