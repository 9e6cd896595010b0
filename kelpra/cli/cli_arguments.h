// kelpra-cli's own options, split off from the dive's command line.
#pragma once

#include <string>
#include <vector>

#include "kelpra/dive/dive_request.h"

struct CCliArguments {
  CCommandLineRequest request;
  bool printLog = false;
  bool help = false;
  int maxLines = 0;    // 0: the settings' value
  std::string saveTo;  // -o: write the dive's result to this tag file
  std::string tagFile; // a tag file to print instead of diving
  std::string error;   // a usage error to report
};

CCliArguments ParseCliArguments(const std::vector<std::string>& words);

extern const char* const kCliUsage;
