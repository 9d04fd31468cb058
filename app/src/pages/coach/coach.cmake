# The coach page and the microphone it records replies with.
target_sources(toviraapp PRIVATE
    src/pages/coach/coach_page.cpp src/pages/coach/coach_page.h
)
include(src/services/voice/voice.cmake)
list(APPEND tovira_qml_files qml/CoachPage.qml qml/CoachBubble.qml)
target_include_directories(toviraapp PRIVATE src/pages/coach)
