#include "kelpra/index/sources/stored_copy.h"

#include <stdlib.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "kelpra/index/index_reading.h"
#include "kelpra/index/index_schema.h"
#include "kelpra/index/sources/index_source.h"
#include "platform/file.h"

namespace kindex {
namespace {

// What a source says of the listed document: its text, or why there is none.
struct CFetched {
  std::shared_ptr<const CStoredText> stored;
  bool listed = false;  // the source holds the document
  std::string error;    // the source did not answer
};

CFetched FetchStored(const CIndexSource& source, const std::string& name, unsigned timeoutMs) {
  CFetched fetched;
  try {
    Xapian::Database database = OpenIndexSource(source, timeoutMs);
    std::string id = PathTerm(kIdPrefix, name);
    Xapian::PostingIterator it = database.postlist_begin(id);
    if (it == database.postlist_end(id)) return fetched;
    fetched.listed = true;
    fetched.stored = StoredTextOf(database.get_document(*it));
  } catch (const Xapian::Error& error) {
    fetched.error = error.get_description();
  }
  return fetched;
}

// The copy's own name: the file's or member's last name, which a server
// gave and so must not lead out of the copy's folder.
std::string CopyName(const std::string& listed, bool addTxt) {
  std::string name = listed.substr(listed.find_last_of("/>") + 1);
  if (name.empty() || name == "." || name == "..") name = "stored";
  return addTxt ? name + ".txt" : name;
}

bool WriteReadOnly(const std::string& path, const std::string& text, std::string& why) {
  platform::File file;
  std::string partial = path + ".XXXXXX";
  if (!file.CreateUnique(&partial)) {
    why = partial + ": " + std::strerror(errno);
    return false;
  }
  bool written = file.Write(text.data(), static_cast<int64_t>(text.size()));
  file.Close();
  if (!written || ::chmod(partial.c_str(), 0400) != 0 || ::rename(partial.c_str(), path.c_str()) != 0) {
    why = path + ": " + std::strerror(errno);
    ::unlink(partial.c_str());
    return false;
  }
  return true;
}

// The text of the first source of listed's host that keeps one; else
// none, and copy's note says why.
std::shared_ptr<const CStoredText> FindStored(const CStoredCopyRequest& request, CStoredCopy& copy) {
  const std::string& listed = request.listed;
  std::string host(ServerHost(listed));
  std::string name = listed.substr(host.size() + 1);
  std::string silent, unstored;
  bool asked = false;
  for (const std::string& sourceName : request.sources) {
    CIndexSource source;
    std::string refused;
    if (!ParseIndexSource(sourceName, source, refused) || source.kind == CIndexSource::Kind::kLocal ||
        source.host != host)
      continue;
    asked = true;
    CFetched fetched = FetchStored(source, name, request.timeoutMs);
    if (fetched.stored) {
      copy.source = source.name;
      return fetched.stored;
    }
    if (!fetched.error.empty()) silent += "; " + source.name + " does not answer: " + fetched.error;
    if (fetched.listed) unstored = source.name;
  }
  if (!asked)
    copy.note = listed + ": its share is not mounted here, and no index source of " + host + " is listed";
  else if (!unstored.empty())
    copy.note = listed + ": " + unstored + " keeps no text of it (its server could not read it whole, or it is too long)";
  else
    copy.note = listed + ": its share is not mounted here, and no index source of " + host + " holds it" + silent;
  return nullptr;
}

}  // namespace

CStoredCopy WriteStoredCopy(const CStoredCopyRequest& request) {
  CStoredCopy copy;
  if (!IsServerPath(request.listed)) {
    copy.note = request.listed + ": not a path a server's index lists";
    return copy;
  }
  if (request.folder.empty() || request.folder[0] != '/') {
    copy.note = request.listed + ": no work folder to put a copy of its stored text in";
    return copy;
  }
  std::shared_ptr<const CStoredText> stored = FindStored(request, copy);
  std::string text;
  if (!stored) return copy;
  if (!stored->Text(text)) {
    copy.note = request.listed + ": the text " + copy.source + " gave is damaged";
    return copy;
  }
  // A converted text is Shift_JIS, as the dive read it; the file's own
  // bytes reach the editor as the file itself would.
  bool toUtf8 = stored->ConverterKind() != 0 && request.form.utf8;
  if (toUtf8) text = EditorTextFromSjis(text, request.form.crIsNewLine);
  std::string folder = request.folder + "/stored-XXXXXX";
  if (!::mkdtemp(folder.data())) {
    copy.note = request.folder + ": " + std::strerror(errno);
    return copy;
  }
  std::string path = folder + "/" + CopyName(request.listed, toUtf8);
  if (!WriteReadOnly(path, text, copy.note)) return copy;
  copy.path = path;
  copy.note = "Opened a read-only copy of the text " + copy.source + " stored for " + request.listed +
              " (its share is not mounted here; changes to the copy are lost)";
  return copy;
}

}  // namespace kindex
