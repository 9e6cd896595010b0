// Password-protected Office Open XML documents are not zip archives: Office
// stores them encrypted inside a compound file, beside their encryption
// details.
#pragma once

#include <string>

namespace voranaocx {

// Whether the file at path is a compound file holding an "EncryptionInfo"
// stream, the form a protected Office document takes.
bool IsProtectedOfficeDocument(const std::string& path);

}  // namespace voranaocx
