// Mail folder definitions read from "maildef.ini": folders (and extensions)
// whose files are mails, to be converted even when their extension is on the
// never-convert list.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace voranaocx {

struct MailDef {
  std::string name;
  int type = 0;
  int noTrans = 0;
  std::string ext;
  std::string separater;
  std::string header;
  std::string rootPath;
};

class CMailDefTable {
 public:
  static constexpr size_t kMaxDefinitions = 32;

  // Reads the file; a missing file gives no definitions.
  void Load(const std::string& iniPath);
  // The first definition with a non-zero type that path falls under, or null.
  const MailDef* Match(std::string_view path) const;
  const std::vector<MailDef>& Definitions() const { return definitions_; }

 private:
  struct Variable {
    std::string name;
    std::string value;
  };

  void ApplyLine(std::string_view key, std::string_view value, MailDef& current, bool& discarded);
  void SetVariable(std::string_view name, std::string value);
  std::string Expand(std::string_view text) const;
  bool ResolveRootPath(std::string expanded, MailDef& def) const;

  std::vector<MailDef> definitions_;
  std::vector<Variable> variables_;
};

// The byte string of a "Separater" or "Header" value: \xHH, \r, \n and \t
// give their bytes, a backslash before anything else is dropped.
std::string UnescapeMailDefBytes(std::string_view value);

}  // namespace voranaocx
