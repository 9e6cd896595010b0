// Times the keyword matcher alone over a folder of files: every file is read
// through a file-backed reader and searched in plain mode, or with -E as a
// keyword expression; prints the hit lines (as grep -c counts them), the
// bytes, the throughput and the allocations made while searching.
//   matcher_scan [-E] KEYWORD FOLDER [ATTRIBUTES [BUFFER_KB]]
// KEYWORD is UTF-8 and becomes Shift_JIS; ATTRIBUTES is a search method's
// attribute string (default "000000000", an exact English method, which is
// what grep -F does).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <string>
#include <vector>

#include "bench/matcher/file_grep_reader.h"
#include "kelpra/keywords/grep_engine.h"
#include "platform/codepage.h"

namespace {
long long allocations = 0;
}  // namespace

// Counts every allocation of the program.
void* operator new(std::size_t size) {
  ++allocations;
  if (void* p = std::malloc(size == 0 ? 1 : size)) return p;
  throw std::bad_alloc();
}
void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

int main(int argc, char** argv) {
  bool expression = argc > 1 && std::string(argv[1]) == "-E";
  if (expression) --argc, ++argv;
  if (argc < 3) {
    std::fprintf(stderr, "usage: matcher_scan [-E] KEYWORD FOLDER [ATTRIBUTES [BUFFER_KB]]\n");
    return 2;
  }
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[2])) {
    if (entry.is_regular_file()) paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());

  CGrepRequest request;
  request.keyword = platform::Utf8ToCp932(argv[1]);
  request.expressionMode = expression;
  request.method.Decode(CDString(argc > 3 ? argv[3] : "000000000"));
  int bufferSize = (argc > 4 ? std::atoi(argv[4]) : 100) * 1024;
  CFileGrepReader reader(bufferSize);
  CGrepEngin_SIMPLE engine(reader, request);
  if (!engine.Prepare()) {
    std::fprintf(stderr, "the keyword cannot be searched\n");
    return 2;
  }

  long long searchAllocations = 0;
  auto start = std::chrono::steady_clock::now();
  for (const std::string& path : paths) {
    if (!reader.Open(path)) {
      std::fprintf(stderr, "cannot open %s\n", path.c_str());
      continue;
    }
    long long before = allocations;
    int going = engine.SearchFile();
    searchAllocations += allocations - before;
    if (!going) break;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double megabytes = static_cast<double>(reader.BytesRead()) / (1024.0 * 1024.0);
  std::printf("hit_lines=%lld hits=%lld files=%zu MB=%.1f seconds=%.3f MB/s=%.0f allocations=%lld\n",
              static_cast<long long>(reader.HitLines()), static_cast<long long>(reader.Hits()), paths.size(),
              megabytes, seconds, megabytes / seconds, searchAllocations);
  return 0;
}
