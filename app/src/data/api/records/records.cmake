# The server client's JSON conversions and response records.
target_sources(toviraapp PRIVATE
    src/data/api/conversions.cpp src/data/api/conversions.h
    src/data/api/records/coach.cpp src/data/api/records/coach.h
    src/data/api/records/entry.cpp src/data/api/records/entry.h
    src/data/api/records/field_readers.cpp src/data/api/records/field_readers.h
    src/data/api/records/lexicon.cpp src/data/api/records/lexicon.h
    src/data/api/records/reading.cpp src/data/api/records/reading.h
    src/data/api/records/record_list.h
    src/data/api/records/record_type_error.h
    src/data/api/records/stats.cpp src/data/api/records/stats.h
    src/data/api/records/tenses.h
    src/data/api/records/translation.cpp src/data/api/records/translation.h
    src/data/api/records/units.cpp src/data/api/records/units.h
    src/data/api/records/verbs.cpp src/data/api/records/verbs.h
)
