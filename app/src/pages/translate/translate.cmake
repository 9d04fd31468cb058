# The translate page: typed and photo translation, the dictionary fall-back, the recent
# translations and the daily phrasebook.
target_sources(toviraapp PRIVATE
    src/pages/translate/learn_request.cpp src/pages/translate/learn_request.h
    src/pages/translate/phrasebook.cpp src/pages/translate/phrasebook.h
    src/pages/translate/translate_page.cpp src/pages/translate/translate_page.h
    src/pages/translate/translate_requests.cpp
    src/pages/translate/translate_rows.cpp src/pages/translate/translate_rows.h
)
list(APPEND tovira_qml_files
    qml/TranslatePage.qml
    qml/TranslateLangChip.qml
    qml/TranslateIconButton.qml
    qml/TranslateLink.qml
    qml/TranslateResult.qml
    qml/TranslateLookups.qml
    qml/TranslateHistory.qml
    qml/TranslatePhotoSheet.qml
    qml/Phrasebook.qml
    qml/PhraseCard.qml
)
target_include_directories(toviraapp PRIVATE src/pages/translate)
