# The progress page: the account's statistics and the units of the primary course.
target_sources(toviraapp PRIVATE
    src/pages/progress/progress_figures.cpp src/pages/progress/progress_figures.h
    src/pages/progress/progress_page.cpp src/pages/progress/progress_page.h
)
list(APPEND tovira_qml_files qml/ProgressPage.qml qml/ProgressForecast.qml qml/ProgressCiple.qml
    qml/ProgressUnitBar.qml qml/ProgressTile.qml)
target_include_directories(toviraapp PRIVATE src/pages/progress)
