# The offline dictionary packs: whole-buffer gunzip and a one-pass reader of the rows keep the
# first search fast; loads run on a worker thread. The JSON library gives the buffer the gunzip
# writes into and the UTF-8 check.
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
    src/data/offline_dict/page_warmer.cpp src/data/offline_dict/page_warmer.h
    src/data/offline_dict/text_search.cpp src/data/offline_dict/text_search.h
    src/data/offline_dict/word_pack.cpp src/data/offline_dict/word_pack.h
    src/data/offline_dict/grouped_index.h
    src/data/offline_dict/row_feed.h
    src/data/offline_dict/spare_thread.h
)
target_link_libraries(toviraapp PRIVATE Qt6::Concurrent simdjson::simdjson PkgConfig::libdeflate)
