// The dive request: what the user asks a dive to do, its validation and the
// command-line form of it.
#pragma once

#include <string>
#include <vector>

#include "kelpra/common/dfile.h"
#include "kelpra/common/dstring.h"
#include "kelpra/dive/file_condition.h"
#include "kelpra/dive/file_spec.h"

struct CDiveRequest {
  CDString keyword;        // Shift_JIS; empty: a file listing dive
  int keywordEmpty = 1;    // set by validation
  int expressionMode = 0;  // fMetaChars
  int searchMethod = 0;
  CDFileSpec fileTypes;    // lower-cased at validation; "*.*" when empty
  CDFile area;             // ';'-separated folders; empty: a narrowing search
  // Set from path arguments: folders (with a trailing '/') and files, each a
  // whole name, walked instead of area, which then only shows them.
  std::vector<std::string> areaPaths;
  int subFolders = 1;      // fSubDir
  int archives = 1;        // fArc
  int indexed = 0;         // fIndex: through the index, when the area lies in it
  CFileCondition conditions;
};

// The texts as the user typed them, before validation.
struct CRequestTexts {
  CDString keyword;
  std::string fileTypes;
  std::string area;
  // Path arguments, each a whole name (';' is part of it): when given they
  // are the area, and a file among them is searched by itself.
  std::vector<std::string> paths;
};

struct CValidation {
  int message = 0;          // 0 valid, else the message to show
  std::string badFolder;    // the folder that does not exist (message 663)
  int error = 0;            // and the system's reason (errno)
};

// The area text that asks for a narrowing search over the current result.
std::string NarrowingText();

// The search dialog's OK check: fills request from texts when they are valid.
// Area folders and paths are made absolute and tidied.
CValidation ValidateRequest(const CRequestTexts& texts, CDiveRequest& request);

// A command line: the texts, the switches that were given, and whether to
// dive at once (D). Later switches override earlier ones.
struct CCommandLineRequest {
  CRequestTexts texts;
  int subFolders = -1;      // -1: not given
  int archives = -1;
  int expressionMode = -1;
  int searchMethod = -1;
  bool diveAtOnce = false;
  std::vector<std::string> unknown;  // words that are neither switches nor the file argument
  std::string unheldKeywordCharacter;  // a keyword character Shift_JIS cannot hold (refused)
};

// Whether a command-line word is a switch: it starts with '-', or with '/'
// when it has a switch shape and no file or folder of that name exists.
bool IsSwitch(const std::string& word);

// Switches start with '-', or with '/' when they have a switch shape and no
// file or folder of that name exists; the first other word is the file
// argument, whose folder gives the area. Words arrive as UTF-8; the keyword
// becomes Shift_JIS.
CCommandLineRequest ParseCommandLine(const std::vector<std::string>& words);
// Copies the given switches into the request.
void ApplySwitches(const CCommandLineRequest& line, CDiveRequest& request);
