// Text output: the search log, a rule, and the line text of every shown
// item, written as a UTF-8 text file for an editor to open.
#pragma once

#include <string>

class CFindList;
class CResultView;

enum class CTextOutputStatus { kWritten, kCannotCreate, kWriteFailed, kNothingToWrite };

// The file's name in the program folder.
inline constexpr const char* kTextOutputName = "_tagtxt_.txt";

// The output's content: empty when no shown item has a line text.
std::string TextOutputContent(const CFindList& list, const CResultView& view);
// Creates path anew and writes the content into it.
CTextOutputStatus WriteTextOutput(const CFindList& list, const CResultView& view, const std::string& path);
