// Tag-jump parameter entries: a program's file name, one blank, and the
// parameter text that tells that program which line to show.
#pragma once

#include <string>
#include <string_view>
#include <vector>

// The parameter text of the first entry whose program name begins with the
// key of program (its file name upper-cased, cut before the first '.'),
// blank included; empty when no entry matches.
std::string FindExeParam(const std::vector<std::string>& entries, std::string_view program);

// Appends the known editors' entries for the editors that have none yet.
void AppendDefaultExeParams(std::vector<std::string>& entries);
