# The settings page: pairing, reminders, study, what is kept offline, language, appearance.
target_sources(toviraapp PRIVATE
    src/pages/settings/settings_page.cpp src/pages/settings/settings_page.h
    src/pages/settings/settings_options.cpp src/pages/settings/settings_options.h
)
list(APPEND tovira_qml_files qml/SettingsPage.qml qml/SettingsRowPicker.qml qml/SettingsSwitch.qml
    qml/SettingsPackRow.qml qml/SettingsTextButton.qml)
target_include_directories(toviraapp PRIVATE src/pages/settings)
