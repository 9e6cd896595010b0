/*
 * Turns command line words and the texts of a search form into the CDiveRequest a dive runs from.
 * ParseCommandLine sorts words into texts and switch values, ApplySwitches lays the given values
 * over the request, and ValidateRequest checks the area and fills in the texts. ValidateRequest
 * reads the request's indexed flag, so that must be set before the call. When a folder or path is
 * refused, the request stays as it was.
 */
#include "kelpra/dive/dive_request.h"

#include <cctype>
#include <cerrno>

#include "kelpra/common/messages.h"
#include "kelpra/dive/keyword_text.h"
#include "kelpra/dive/server_path.h"
#include "platform/codepage.h"
#include "platform/fs.h"

std::string NarrowingText() { return std::string(MessageUtf8(msg::kNarrowingSearch)); }

namespace {

// A relative path is taken from the current folder, so the result names
// files by their full paths.
std::string FullPath(const std::string& path) {
  return CDFile::Tidy(path[0] == CDFile::kSeparator ? path : CDFile::Join(platform::CurrentFolder(), path));
}

// The first folder that fails ends the check. An area that yields no folders is refused too, with
// no badFolder to name.
CValidation ValidateFolders(const std::string& area, CDiveRequest& request) {
  CValidation result;
  CDPathSpec folders;
  CDPathSpec given(area);
  for (int i = 0; i < given.Count(); ++i) {
    // A server's path is for the index sources to find.
    if (request.indexed && IsServerPath(given.GetAt(i))) {
      folders.Add(given.GetAt(i));
      continue;
    }
    std::string folder = FullPath(given.GetAt(i));
    // Cleared first because a path that exists but is no folder may leave errno unset; the zero
    // then becomes ENOTDIR instead of an error left by an earlier call.
    errno = 0;
    if (!platform::FolderExists(folder)) {
      result.message = msg::kFolderNotFound;
      result.badFolder = given.GetAt(i);
      result.error = errno != 0 ? errno : ENOTDIR;
      return result;
    }
    folders.Add(folder);
  }
  if (folders.Count() == 0) {
    result.message = msg::kFolderNotFound;
    return result;
  }
  request.area.SetPath(folders.Text());
  // Paths named by an earlier request must not outlive the new area.
  request.areaPaths.clear();
  return result;
}

CValidation ValidatePaths(const std::vector<std::string>& paths, CDiveRequest& request) {
  CValidation result;
  std::string shown;
  std::vector<std::string> walked;
  for (const std::string& given : paths) {
    // An empty path stays empty so that it is refused; FullPath would join it to the current
    // folder.
    std::string full = given.empty() ? given : FullPath(given);
    errno = given.empty() ? ENOENT : 0;
    platform::PathKind kind = platform::KindOf(full);
    if (kind == platform::PathKind::kMissing) {
      result.message = msg::kFolderNotFound;
      result.badFolder = given;
      result.error = errno;
      return result;
    }
    CDFile path(full);
    path.RemoveTrailingSeparator();
    if (!shown.empty()) shown += ';';
    shown += path.Path();
    if (kind == platform::PathKind::kFolder) path.AddTrailingSeparator();
    walked.push_back(path.Path());
  }
  request.area.SetPath(shown);
  request.areaPaths = std::move(walked);
  return result;
}

}  // namespace

CValidation ValidateRequest(const CRequestTexts& texts, CDiveRequest& request) {
  std::string types = texts.fileTypes.empty() ? "*.*" : texts.fileTypes;
  // The narrowing text stands in the area field in place of a folder, so no folder is checked and
  // the area becomes empty. Explicit paths take precedence over it.
  if (texts.area == NarrowingText() && texts.paths.empty()) {
    request.keyword = texts.keyword;
    request.keywordEmpty = texts.keyword.empty();
    request.fileTypes.SetText(types);
    request.area.SetPath("");
    request.areaPaths.clear();
    return {};
  }
  CValidation result = texts.paths.empty() ? ValidateFolders(texts.area, request) : ValidatePaths(texts.paths, request);
  if (result.message) return result;
  request.keyword = texts.keyword;
  request.keywordEmpty = texts.keyword.empty();
  request.fileTypes.SetText(LowerName(types));
  return result;
}

namespace {

// Third character a digit and exactly three characters: "/S1".
bool IsDigitSwitch(const std::string& word) { return word.size() == 3 && std::isdigit(static_cast<unsigned char>(word[2])); }

// K, F and P need text from the fourth character on; the third is a divider of any kind, so
// "/K:ab" carries "ab" and "/K:" has no switch shape. D is accepted at any length.
bool HasSwitchShape(const std::string& word) {
  if (word.size() < 2) return false;
  switch (std::toupper(static_cast<unsigned char>(word[1]))) {
    case 'K':
    case 'F':
    case 'P': return word.size() >= 4;
    case 'S':
    case 'C':
    case 'M':
    case 'T': return IsDigitSwitch(word);
    case 'D': return true;
    default: return false;
  }
}

// Lengths and digits are tested again here because a word starting with '-' arrives without the
// shape test. "-S12" or "-K:" therefore changes nothing, and an unknown letter is dropped
// silently. A repeated switch overwrites the earlier one.
void ApplySwitch(const std::string& word, CCommandLineRequest& line) {
  std::string text = word.size() >= 4 ? word.substr(3) : std::string();
  int digit = IsDigitSwitch(word) ? word[2] - '0' : -1;
  switch (std::toupper(static_cast<unsigned char>(word[1]))) {
    case 'K':
      if (word.size() >= 4) {
        line.texts.keyword = platform::Utf8ToCp932(text);
        // Taken from the UTF-8 text, before the conversion to code page 932 can lose a character.
        line.unheldKeywordCharacter = FirstUnheldCharacter(text);
      }
      break;
    case 'F':
      if (word.size() >= 4) line.texts.fileTypes = text;
      break;
    case 'P':
      if (word.size() >= 4) line.texts.area = text;
      break;
    case 'S':
      if (digit >= 0) line.subFolders = digit != 0;
      break;
    case 'C':
      if (digit >= 0) line.archives = digit != 0;
      break;
    case 'M':
      if (digit >= 0) line.expressionMode = digit != 0;
      break;
    case 'T':
      if (digit >= 0) line.searchMethod = digit;
      break;
    case 'D':
      line.diveAtOnce = true;
      break;
    default:
      break;
  }
}

}  // namespace

// A slash can also begin a path, so such a word must have a switch's shape and name nothing on
// disk: "/data" passes as a D switch unless it exists. A dash needs only one more character.
bool IsSwitch(const std::string& word) {
  if (word.size() >= 2 && word[0] == '-') return true;
  return word.size() >= 2 && word[0] == '/' && HasSwitchShape(word) && !platform::FileExists(word) &&
         !platform::FolderExists(word);
}

CCommandLineRequest ParseCommandLine(const std::vector<std::string>& words) {
  CCommandLineRequest line;
  bool fileArgumentSeen = false;
  for (const std::string& word : words) {
    if (IsSwitch(word)) {
      ApplySwitch(word, line);
    } else if (!fileArgumentSeen) {
      fileArgumentSeen = true;
      // A folder given as the file argument is the area itself.
      CDFile file(word);
      // Without the separator, FolderPart would take the folder's own name for a file name and
      // give its parent.
      if (platform::FolderExists(word)) file.AddTrailingSeparator();
      std::string folder = file.FolderPart();
      CDFile area(folder.empty() ? "." : folder);
      area.RemoveTrailingSeparator();
      // This and the P switch write the same field, so whichever comes later on the command line
      // wins.
      line.texts.area = area.Path();
    } else {
      line.unknown.push_back(word);
    }
  }
  return line;
}

// A negative value means the switch was not given and keeps the request's setting; 0 is a real
// value, as "-S0" turns subfolders off.
void ApplySwitches(const CCommandLineRequest& line, CDiveRequest& request) {
  if (line.subFolders >= 0) request.subFolders = line.subFolders;
  if (line.archives >= 0) request.archives = line.archives;
  if (line.expressionMode >= 0) request.expressionMode = line.expressionMode;
  if (line.searchMethod >= 0) request.searchMethod = line.searchMethod;
}
