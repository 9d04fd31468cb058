# Pictures: the picker plug-in's interface and the card pictures.
target_sources(toviraapp PRIVATE
    src/platform/photo_picker.h
    src/services/photo/vision.cpp src/services/photo/vision.h
)
