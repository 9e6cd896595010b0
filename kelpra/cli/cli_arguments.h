// kelpra-cli's own options, split off from the dive's switches and paths.
#pragma once

#include <string>
#include <vector>

#include "kelpra/cli/index_commands.h"
#include "kelpra/dive/dive_request.h"

struct CCliArguments {
  // The dive switches; texts.paths holds the path arguments and -P: lists.
  CCommandLineRequest request;
  bool printLog = false;
  bool help = false;
  bool html = false;   // --html: read HTML pages as documents for this dive
  int workers = -1;    // -j: threads reading ahead; -1 the settings' value
  int maxLines = 0;    // 0: the settings' value
  std::string saveTo;  // -o: write the dive's result to this tag file
  std::string tagFile; // a tag file to print instead of diving
  CIndexSwitches index;
  std::string error;   // a usage error to report with the usage text
};

// Switches as on the search program's command line, each letter followed by
// ':' and a text (K, F, P) or by its value (S, C, M 0 or 1, T a method
// number); anything else starting with '-' is a usage error. Every other
// word is a path taken whole, as grep takes it: only -P: splits a ';' list.
// After "--" every word is a path.
CCliArguments ParseCliArguments(const std::vector<std::string>& words);

extern const char* const kCliUsage;
// What --help adds: which files are read, the types, methods and expressions.
extern const char* const kCliRules;
