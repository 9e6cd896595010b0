/*
 * Reads an ini-style definition file and finds the definition that fits a path. In Load, a "["
 * line finishes the section before it and opens another, while "key=value" lines go to ApplyLine,
 * which fills the section or sets a variable. Variables outlive their section, so later lines of
 * the file can use them through Expand. A section whose root folder cannot be resolved is dropped
 * when it finishes. Match returns the first kept definition that fits, so the order in the file
 * decides.
 */
#include "voranaocx/engine/mail_def_table.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>

#include "platform/find.h"
#include "platform/fs.h"

namespace voranaocx {

namespace {
constexpr size_t kMaxLine = 254;
constexpr size_t kMaxText = 255;
constexpr size_t kMaxVariables = 255;
constexpr size_t kMaxVariableName = 64;
// How deep the "/*/" search goes below its base folder.
constexpr int kMaxSearchDepth = 16;

bool EqualsNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  return text.size() >= prefix.size() && EqualsNoCase(text.substr(0, prefix.size()), prefix);
}
std::string_view Trim(std::string_view s) {
  size_t b = s.find_first_not_of(" \t\r");
  if (b == std::string_view::npos) return {};
  return s.substr(b, s.find_last_not_of(" \t\r") - b + 1);
}
std::string Bounded(std::string_view s, size_t limit = kMaxText) { return std::string(s.substr(0, limit)); }

int HexValue(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return (c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
}

// The first folder named name (ignoring case) below base, depth first;
// symbolic links are not entered.
bool FindFolderBelow(const std::string& base, std::string_view name, int depth, std::string& found) {
  // Depth 0 lists the base itself, so names up to 17 levels below it are compared.
  if (depth > kMaxSearchDepth) return false;
  platform::FolderEnum folders;
  if (!folders.Open(base)) return false;
  while (folders.Next()) {
    std::string child = base + "/";
    child += folders.Name();
    platform::FindData data;
    // A link to a parent folder would have the same tree searched again and again down to the
    // depth limit.
    if (folders.KnownFolder() == 0 || !folders.Stat(data) || !(data.attributes & platform::kAttrFolder) ||
        data.isLink)
      continue;
    if (EqualsNoCase(folders.Name(), name)) {
      found = child;
      return true;
    }
    if (FindFolderBelow(child, name, depth + 1, found)) return true;
  }
  return false;
}
}  // namespace

std::string UnescapeMailDefBytes(std::string_view value) {
  std::string out;
  for (size_t i = 0; i < value.size() && out.size() < kMaxText; ++i) {
    // A backslash that ends the value stands for itself.
    if (value[i] != '\\' || i + 1 >= value.size()) {
      out += value[i];
      continue;
    }
    char next = value[++i];
    int hi = 0, lo = 0;
    // "\x41" gives hi 4 and lo 1, so byte 65, "A". Without two hex digits the last branch drops
    // just the backslash: "\xZZ" becomes "xZZ".
    if (next == 'x' && i + 2 < value.size() && (hi = HexValue(value[i + 1])) >= 0 && (lo = HexValue(value[i + 2])) >= 0) {
      out += static_cast<char>(hi * 16 + lo);
      i += 2;
    } else if (next == 'r') {
      out += '\r';
    } else if (next == 'n') {
      out += '\n';
    } else if (next == 't') {
      out += '\t';
    } else {
      out += next;
    }
  }
  return out;
}

void CMailDefTable::SetVariable(std::string_view name, std::string value) {
  // Cut before the search, so names that agree in their first 64 bytes are one variable.
  name = name.substr(0, kMaxVariableName);
  for (Variable& v : variables_)
    if (EqualsNoCase(v.name, name)) {
      v.value = std::move(value);
      return;
    }
  // A full table still lets existing variables change; only new names are dropped.
  if (variables_.size() < kMaxVariables) variables_.push_back({std::string(name), std::move(value)});
}

std::string CMailDefTable::Expand(std::string_view text) const {
  std::string out;
  size_t i = 0;
  while (i < text.size() && out.size() < kMaxText) {
    size_t open = text.find('%', i);
    size_t close = open == std::string_view::npos ? open : text.find('%', open + 1);
    // A "%" without a partner stays as text: "100%" comes out unchanged.
    if (close == std::string_view::npos) {
      out.append(text.substr(i));
      break;
    }
    out.append(text.substr(i, open - i));
    std::string name(text.substr(open + 1, close - open - 1));
    auto variable = std::find_if(variables_.begin(), variables_.end(),
                                 [&](const Variable& v) { return EqualsNoCase(v.name, name); });
    // Variables of the file come before the environment and ignore case; the environment is asked
    // for the name as written. A name found in neither expands to nothing. In "%HOME%/Mail" open
    // is 0 and close 5, and the scan goes on at 6.
    if (variable != variables_.end()) {
      out += variable->value;
    } else if (const char* env = name.empty() ? nullptr : std::getenv(name.c_str())) {
      out += env;
    }
    i = close + 1;
  }
  return Bounded(out);
}

bool CMailDefTable::ResolveRootPath(std::string expanded, MailDef& def) const {
  if (expanded.size() > 1 && expanded.back() == '/') expanded.pop_back();
  // An empty root is valid: Match then sets no condition on the folder.
  if (expanded.empty()) {
    def.rootPath.clear();
    return true;
  }
  size_t star = expanded.find("/*/");
  if (star != std::string::npos) {
    std::string base = expanded.substr(0, star);
    std::string name = expanded.substr(star + 3);
    return FindFolderBelow(base.empty() ? "/" : base, name, 0, def.rootPath);
  }
  if (!platform::FolderExists(expanded)) return false;
  def.rootPath = expanded;
  return true;
}

void CMailDefTable::ApplyLine(std::string_view key, std::string_view value, MailDef& current, bool& discarded) {
  if (EqualsNoCase(key, "type")) {
    // Text that is not a number gives 0, and Match passes over definitions of type 0.
    current.type = std::atoi(std::string(value).c_str());
  } else if (EqualsNoCase(key, "NoTrans")) {
    current.noTrans = std::atoi(std::string(value).c_str());
  } else if (EqualsNoCase(key, "ext")) {
    current.ext = Bounded(value);
  } else if (EqualsNoCase(key, "Separater")) {
    current.separater = UnescapeMailDefBytes(value);
  } else if (EqualsNoCase(key, "Header")) {
    current.header = UnescapeMailDefBytes(value);
  } else if (EqualsNoCase(key, "RootPath")) {
    // The flag holds until the section finishes, so a later RootPath that resolves does not bring
    // it back.
    if (!ResolveRootPath(Expand(value), current)) discarded = true;
  } else if (key.size() > 3 && StartsWithNoCase(key, "Reg") && std::isdigit(static_cast<unsigned char>(key[3]))) {
    // Setting it empty makes "%Reg1%" expand to nothing instead of falling through to the
    // environment.
    SetVariable(key, "");  // no registry on this platform
  } else {
    SetVariable(key, Expand(value));
  }
}

void CMailDefTable::Load(const std::string& iniPath) {
  definitions_.clear();
  variables_.clear();
  std::ifstream in(iniPath, std::ios::binary);
  if (!in) return;
  MailDef current;
  bool discarded = false;
  // Runs at each "[" line and once after the loop, as no header follows the last section. Settings
  // above the first header have no section name and are dropped here, but variables set there
  // stay.
  auto finish = [&] {
    if (!current.name.empty() && !discarded && definitions_.size() < kMaxDefinitions)
      definitions_.push_back(current);
    current = MailDef();
    discarded = false;
  };
  std::string line;
  while (std::getline(in, line)) {
    // The rest of an overlong line is ignored, not taken as a line of its own.
    std::string_view text = std::string_view(line).substr(0, kMaxLine);
    if (text.empty() || text[0] == '#') continue;
    if (text[0] == '[') {
      finish();
      size_t close = text.find(']');
      // "[Mail]" has its bracket at 5, so 4 characters are taken; without a bracket the whole rest
      // is the name.
      current.name = Bounded(text.substr(1, close == std::string_view::npos ? close : close - 1));
      continue;
    }
    size_t equals = text.find('=');
    if (equals == std::string_view::npos) continue;
    std::string_view value = text.substr(equals + 1);
    // The value ends at its first tab, so text after one acts as a remark.
    value = Trim(value.substr(0, value.find('\t')));
    ApplyLine(Trim(text.substr(0, equals)), value, current, discarded);
  }
  finish();
}

// The result points into definitions_ and is valid until the next Load.
const MailDef* CMailDefTable::Match(std::string_view path) const {
  size_t nameStart = path.rfind('/');
  nameStart = nameStart == std::string_view::npos ? 0 : nameStart + 1;
  size_t dot = path.rfind('.');
  bool hasExtension = dot != std::string_view::npos && dot >= nameStart;
  std::string_view extension = hasExtension ? path.substr(dot + 1) : std::string_view();
  for (const MailDef& def : definitions_) {
    if (def.type == 0 || (def.rootPath.empty() && def.ext.empty())) continue;
    if (!def.rootPath.empty() && !StartsWithNoCase(path, def.rootPath)) continue;
    // An empty ext fits only names without an extension, "*" fits any name, and other values are
    // prefixes: "htm" also fits "html".
    if (def.ext.empty() ? hasExtension : (def.ext[0] != '*' && !StartsWithNoCase(extension, def.ext))) continue;
    return &def;
  }
  return nullptr;
}

}  // namespace voranaocx
