# What the libFuzzer build (fuzz/CMakeLists.txt) and the replay test of the normal build
# (fuzz/replay.cmake) share: the list of targets and the library that makes their seeds.
file(GLOB tavoli_fuzz_sources CONFIGURE_DEPENDS ${PROJECT_SOURCE_DIR}/fuzz/*_fuzz.cpp)

if(NOT TARGET tavoli_fuzz_seeds)
  add_library(tavoli_fuzz_seeds STATIC ${PROJECT_SOURCE_DIR}/fuzz/seed_corpus.cpp)
  target_include_directories(tavoli_fuzz_seeds PUBLIC ${PROJECT_SOURCE_DIR}/fuzz)
  # The simulated phone's encoder makes the stored messages a phone lists.
  target_link_libraries(tavoli_fuzz_seeds PUBLIC tavoli_data tavoli_sim)
endif()
