# The reader: a text analysed word by word, its marked body and the sheet of one word.
target_sources(toviraapp PRIVATE
    src/pages/reader/read_page.cpp src/pages/reader/read_page.h
    src/pages/reader/reader_body.cpp src/pages/reader/reader_body.h
)
list(APPEND tovira_qml_files
    qml/ReadPage.qml
    qml/ReadBody.qml
    qml/ReadLegend.qml
    qml/ReadWordSheet.qml
)
target_include_directories(toviraapp PRIVATE src/pages/reader)
