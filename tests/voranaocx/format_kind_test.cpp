/*
 * Checks the step from a file name to a kind of format: ExtensionOf cuts out the extension,
 * ClassifyExtension maps it to a kind, and CNeverConvertList names the extensions to refuse. All
 * are tested as plain string functions, without files.
 */
#include "voranaocx/engine/format_kind.h"

#include <gtest/gtest.h>

namespace voranaocx {
namespace {

TEST(FormatKindTest, ExtensionOfPath) {
  struct Case {
    const char* path;
    const char* extension;
  } cases[] = {
      {"/a/b/report.DOC", "doc"},
      {"/a/folder.d/README", ""},
      {"/a/b/archive.tar.gz", "gz"},
      {"name.", ""},
      {"plain", ""},
      {"/a/.hidden", "hidden"},
  };
  // Only the last dot after the last slash counts: archive.tar.gz gives gz, and the dot in
  // folder.d is ignored. The result is in lower case.
  for (const Case& c : cases) EXPECT_EQ(ExtensionOf(c.path), c.extension) << c.path;
}

TEST(FormatKindTest, Classification) {
  struct Case {
    const char* extension;
    FormatKind kind;
  } cases[] = {
      {"pdf", FormatKind::kPdf},       {"doc", FormatKind::kWord},        {"rtf", FormatKind::kWord},
      {"xlt", FormatKind::kExcel},     {"ppt", FormatKind::kPowerPoint},  {"12m", FormatKind::kLotus},
      {"jtd", FormatKind::kIchitaro},  {"bun", FormatKind::kMatsu},       {"oa2", FormatKind::kOasys},
      {"mht", FormatKind::kMarkup},    {"xml", FormatKind::kMarkup},      {"odg", FormatKind::kZipDocument},
      {"docx", FormatKind::kZipDocument}, {"txt", FormatKind::kText},     {"", FormatKind::kText},
      {"html5", FormatKind::kText},
  };
  // Unknown extensions fall back to text, and a match must be exact: html5 isn't taken for markup.
  for (const Case& c : cases) EXPECT_EQ(ClassifyExtension(c.extension), c.kind) << c.extension;
  EXPECT_EQ(ClassifyExtension(ExtensionOf("/x/SHEET.12M")), FormatKind::kLotus);
}

TEST(FormatKindTest, NeverConvertList) {
  CNeverConvertList builtIn;
  for (const char* ext : {"exe", "EXE", "dll", "zip", "tif", "jpg"}) EXPECT_TRUE(builtIn.Contains(ext)) << ext;
  for (const char* ext : {"txt", "", "ex", "exes", "png"}) EXPECT_FALSE(builtIn.Contains(ext)) << ext;
  // Semicolons, commas, slashes, spaces and tabs all separate entries. The empty pieces between
  // them are dropped, or a file without an extension would be refused.
  CNeverConvertList custom(";;A,b/ c\t\td;");
  for (const char* ext : {"a", "B", "c", "d"}) EXPECT_TRUE(custom.Contains(ext)) << ext;
  EXPECT_FALSE(custom.Contains(""));
}

}  // namespace
}  // namespace voranaocx
