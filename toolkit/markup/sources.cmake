# The markup engine's sources that include no Windows header; both the
# Windows build and the native build (tests, fuzzing) use this list.
set(ORVANTA_MARKUP_SOURCES
    ${CMAKE_CURRENT_LIST_DIR}/MarkupObject.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarkupProperty.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarkupValues.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarkupNamedColors.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarkupConverters.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarkupParser.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarkupBuilder.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarkupContext.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarkupElements.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarkupTypeRecords.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarkupInput.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarkupLayout.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarkupPanels.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarkupBrushes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarkupDrawing.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarkupStyles.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarkupText.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarkupControls.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarkupShapes.cpp
    ${CMAKE_CURRENT_LIST_DIR}/MarkupGrid.cpp)
