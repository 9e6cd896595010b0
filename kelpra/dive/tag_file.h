// Tag files (*.tax): a whole dive result, saved and reopened. Version 200
// is written; versions 171 to 200 are read.
#pragma once

#include <string>
#include <string_view>

#include "kelpra/dive/dive_request.h"
#include "kelpra/dive/find_list.h"

enum class CTagFileStatus { kOk, kCannotOpen, kWrongVersion, kDamaged, kOutOfMemory, kCannotWrite };

// What to tell the user about a failed open or save; UTF-8.
std::string_view TagFileStatusText(CTagFileStatus status);

// Writes the counters, entries and search log of list and the request's
// texts and flags. The file appears whole or not at all.
CTagFileStatus SaveTagFile(const std::string& path, const CFindList& list, const CDiveRequest& request);

// Reads a tag file into list and request. The whole file is read into fresh
// objects first: a wrong version (message 660, always shown), a file cut
// short or holding counts it cannot hold leave list and request untouched.
// On success the result is replaced, the counters go to the status panes
// and the display is rebuilt; the request gets its keyword expression, file
// types, area and the three flags.
CTagFileStatus LoadTagFile(const std::string& path, CFindList& list, CDiveRequest& request);
