// Password-protected Office Open XML documents are not zip archives: Office
// stores them encrypted inside a compound file.
#pragma once

#include <string>

namespace voranaocx {

// Whether the file at path is a compound file, the form a protected Office
// document takes.
bool IsProtectedOfficeDocument(const std::string& path);

}  // namespace voranaocx
