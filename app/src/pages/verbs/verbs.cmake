# The tense tables, the conjugation table and the time line, shared with the dictionary's entry view.
target_sources(toviraapp PRIVATE
    src/pages/verbs/tense_tables.cpp src/pages/verbs/tense_tables.h
    src/pages/verbs/tenses_bridge.cpp src/pages/verbs/tenses_bridge.h
)
list(APPEND tovira_qml_files qml/ConjTable.qml qml/TenseLine.qml)
target_include_directories(toviraapp PRIVATE src/pages/verbs)
