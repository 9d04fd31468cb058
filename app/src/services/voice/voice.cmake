# The microphone: the recorder plug-in's interface and the one recording file.
target_sources(toviraapp PRIVATE
    src/platform/audio_recorder.h
    src/services/voice/voice.cpp src/services/voice/voice.h
)
