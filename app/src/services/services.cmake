# Audio and reminders.
target_sources(toviraapp PRIVATE
    src/platform/audio_player.h
    src/platform/local_notifications.h
    src/services/audio/audio.cpp src/services/audio/audio.h
    src/services/audio/audio_cache.cpp src/services/audio/audio_cache.h
    src/services/audio/audio_download.cpp src/services/audio/audio_download.h
    src/services/notify/notify.cpp src/services/notify/notify.h
    src/services/notify/reminder_plan.cpp src/services/notify/reminder_plan.h
)
