// Reads the cross-reference data of a document: classic tables and
// cross-reference streams, following /Prev from the newest section to the
// oldest (newer entries and trailer values win), and rebuilds the entries by
// scanning the file for objects when that data is missing or broken.
#pragma once

#include "voranaocx/pdf/pdf_document.h"

namespace voranaocx::pdf {

enum class XrefStatus { kRead, kNone, kBrokenStream };

// The offset after the last "startxref" (searched backwards from 10 bytes
// before the end), or SIZE_MAX.
size_t FindStartXref(std::string_view bytes);
// Fills the document's entries and trailer from the section at offset and
// its older sections. kBrokenStream: a cross-reference stream could not be
// parsed.
XrefStatus ReadCrossReference(Document& document, size_t offset);
// Whether the trailer's /Root loads as a dictionary.
bool RootLoads(Document& document);
// For a file whose cross-reference data is missing or broken: entries of
// every "n g obj" in the file (the last one of a number wins) and the /Root
// of the last trailer or catalog. False when nothing was found.
bool RebuildCrossReference(Document& document);
// After a rebuild (and once decryption is set up): the members of the
// object streams found, which a scan of the file cannot see.
void AddObjectStreamMembers(Document& document);

}  // namespace voranaocx::pdf
