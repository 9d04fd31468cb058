# The offline dictionary packs: whole-buffer gunzip and an on-demand JSON parser keep the first
# search fast; loads run on a worker thread.
find_package(Qt6 REQUIRED COMPONENTS Concurrent)
find_package(simdjson REQUIRED)
find_package(PkgConfig REQUIRED)
pkg_check_modules(libdeflate REQUIRED IMPORTED_TARGET libdeflate)

target_sources(toviraapp PRIVATE
    src/data/offline_dict/example_pack.cpp src/data/offline_dict/example_pack.h
    src/data/offline_dict/fold.cpp src/data/offline_dict/fold.h
    src/data/offline_dict/form_table.cpp src/data/offline_dict/form_table.h
    src/data/offline_dict/gunzip.cpp src/data/offline_dict/gunzip.h
    src/data/offline_dict/json_rows.cpp src/data/offline_dict/json_rows.h
    src/data/offline_dict/offline_dict.cpp src/data/offline_dict/offline_dict.h
    src/data/offline_dict/pack_catalogue.cpp src/data/offline_dict/pack_catalogue.h
    src/data/offline_dict/pack_download.cpp src/data/offline_dict/pack_download.h
    src/data/offline_dict/pack_file.cpp src/data/offline_dict/pack_file.h
    src/data/offline_dict/text_search.cpp src/data/offline_dict/text_search.h
    src/data/offline_dict/word_pack.cpp src/data/offline_dict/word_pack.h
    src/data/offline_dict/grouped_index.h
)
target_link_libraries(toviraapp PRIVATE Qt6::Concurrent simdjson::simdjson PkgConfig::libdeflate)
# The parser's fast kernels need SSE4.2 and carry-less multiplication (every x86-64 processor
# since 2010); without them it falls back to a byte-at-a-time parser.
if(CMAKE_SYSTEM_PROCESSOR MATCHES "x86_64|AMD64")
    set_source_files_properties(
        src/data/offline_dict/example_pack.cpp src/data/offline_dict/form_table.cpp
        src/data/offline_dict/json_rows.cpp src/data/offline_dict/pack_file.cpp
        src/data/offline_dict/word_pack.cpp
        PROPERTIES COMPILE_OPTIONS "-msse4.2;-mpclmul")
endif()
