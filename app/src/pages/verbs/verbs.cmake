# The verbs page and the verb page, with the tense tables, the conjugation table and the time
# line they share with the dictionary's entry view.
target_sources(toviraapp PRIVATE
    src/pages/verbs/tense_tables.cpp src/pages/verbs/tense_tables.h
    src/pages/verbs/tenses_bridge.cpp src/pages/verbs/tenses_bridge.h
    src/pages/verbs/verb_search.cpp src/pages/verbs/verb_search.h
    src/pages/verbs/verbs_page.cpp src/pages/verbs/verbs_page.h
    src/pages/verbs/verb_detail_page.cpp src/pages/verbs/verb_detail_page.h
)
list(APPEND tovira_qml_files qml/ConjTable.qml qml/TenseLine.qml
    qml/VerbsPage.qml qml/VerbRow.qml qml/VerbDetailPage.qml qml/TenseForms.qml qml/VerbSpeaker.qml)
target_include_directories(toviraapp PRIVATE src/pages/verbs)
