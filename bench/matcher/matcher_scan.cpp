// Times the keyword matcher alone over a folder of files: every file is read
// through a file-backed reader and searched in plain mode; prints the hit
// lines (as grep -c counts them), the bytes and the throughput.
//   matcher_scan KEYWORD FOLDER [ATTRIBUTES [BUFFER_KB]]
// KEYWORD is UTF-8 and becomes Shift_JIS; ATTRIBUTES is a search method's
// attribute string (default "000000000", an exact English method, which is
// what grep -F does).
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/matcher/file_grep_reader.h"
#include "kelpra/keywords/grep_engine.h"
#include "platform/codepage.h"

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: %s KEYWORD FOLDER [ATTRIBUTES [BUFFER_KB]]\n", argv[0]);
    return 2;
  }
  std::vector<std::string> paths;
  for (const auto& entry : std::filesystem::recursive_directory_iterator(argv[2])) {
    if (entry.is_regular_file()) paths.push_back(entry.path().string());
  }
  std::sort(paths.begin(), paths.end());

  CGrepRequest request;
  request.keyword = platform::Utf8ToCp932(argv[1]);
  request.method.Decode(CDString(argc > 3 ? argv[3] : "000000000"));
  int bufferSize = (argc > 4 ? std::atoi(argv[4]) : 100) * 1024;
  CFileGrepReader reader(bufferSize);
  CGrepEngin_SIMPLE engine(reader, request);
  if (!engine.Prepare()) {
    std::fprintf(stderr, "the keyword cannot be searched\n");
    return 2;
  }

  auto start = std::chrono::steady_clock::now();
  for (const std::string& path : paths) {
    if (!reader.Open(path)) {
      std::fprintf(stderr, "cannot open %s\n", path.c_str());
      continue;
    }
    if (!engine.SearchFile()) break;
  }
  double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double megabytes = static_cast<double>(reader.BytesRead()) / (1024.0 * 1024.0);
  std::printf("hit_lines=%lld hits=%lld files=%zu MB=%.1f seconds=%.3f MB/s=%.0f\n",
              static_cast<long long>(reader.HitLines()), static_cast<long long>(reader.Hits()), paths.size(),
              megabytes, seconds, megabytes / seconds);
  return 0;
}
