# The dictionary page, the entry sheet it opens and the card pictures that sheet shows.
target_sources(toviraapp PRIVATE
    src/pages/dictionary/card_list_model.cpp src/pages/dictionary/card_list_model.h
    src/pages/dictionary/deck_ranking.cpp src/pages/dictionary/deck_ranking.h
    src/pages/dictionary/dictionary_page.cpp src/pages/dictionary/dictionary_page.h
    src/pages/entry_view/entry_sections.cpp src/pages/entry_view/entry_sections.h
    src/pages/entry_view/entry_view.cpp src/pages/entry_view/entry_view.h
)
include(src/services/photo/photo.cmake)
list(APPEND tovira_qml_files
    qml/DictionaryPage.qml
    qml/DictionaryChip.qml
    qml/DictionaryCardRow.qml
    qml/DictionaryEmptyState.qml
    qml/EntrySheet.qml
    qml/EntryView.qml
    qml/EntryHeader.qml
    qml/EntryChip.qml
    qml/EntryPicture.qml
    qml/EntryArticle.qml
    qml/EntryConjugation.qml
    qml/EntrySummaries.qml
)
target_include_directories(toviraapp PRIVATE src/pages/dictionary src/pages/entry_view)
