/*
 * Holds the fixed table of convertible document kinds and finds the row for a file extension. The
 * row number is the common handle: CFileCondition keeps its switches in an array indexed by it,
 * and takes defaults and settings keys from the same row. HTML is the one kind switched off by
 * default.
 */
#include "kelpra/dive/document_kinds.h"

#include "kelpra/dive/file_spec.h"

// Settings are stored under the key, not the row number, so moving a row keeps saved switches
// valid while changing a key loses them. Extensions must be lower case, as the lookup lowers only
// its argument.
const std::array<CDocumentKind, kDocumentKindCount> kDocumentKinds = {{
    {{"doc"}, "fdoc", 1, "Word ver5.x/95/97/2000/Xp/2003 (.doc)", 1013},
    {{"docx", "docm"}, "fdocx", 1, "WORD 2007 (.docx/docm)", 1009},
    {{"xls"}, "fxls", 1, "Excel ver5.x/95/97/2000/Xp/2003 (.xls)", 1014},
    {{"xlsx", "xlsm"}, "fxlsx", 1, "Excel 2007 (.xlsx/xlsm)", 1010},
    {{"ppt"}, "fppt", 1, "PowerPoint 97/2000/Xp/2003 (.ppt)", 1015},
    {{"pptx", "pptm"}, "fpptx", 1, "PowerPoint 2007 (.pptx/pptm)", 1011},
    {{"wri"}, "fwri", 1, "Windows3.1 Write (.wri)", 1016},
    {{"jaw", "jtw"}, "fjaw", 1, "一太郎 ver5 (.jaw/jtw)", 1017},
    {{"jbw", "juw"}, "fjbw", 1, "一太郎 ver6 (.jbw/juw)", 1018},
    {{"jfw", "jvw"}, "fjfw", 1, "一太郎 ver7 (.jfw/jvw)", 1019},
    {{"jtd", "jtt"}, "fjtd", 1, "一太郎 ver8/9/10/11/12 (.jtd/jtt)", 1020},
    {{"pdf"}, "fpdf", 1, "Adobe PDF (.pdf)", 1025},
    {{"html", "mht"}, "fhtml", 0, "HTML (.html/mht)", 1026},
    {{"eml"}, "feml", 1, "OutlookExpress (.eml)", 1027},
    {{"sxw"}, "fsxw", 1, "Writer (.sxw)", 1005},
    {{"sxc"}, "fsxc", 1, "Calc (.sxc)", 1006},
    {{"sxi"}, "fsxi", 1, "Impress (.sxi)", 1007},
    {{"sxd"}, "fsxd", 1, "Draw (.sxd)", 1008},
    {{"odt"}, "fodt", 1, "text documents (.odt)", 1021},
    {{"ods"}, "fods", 1, "spreadsheet documents (.ods)", 1022},
    {{"odp"}, "fodp", 1, "presentation documents (.odp)", 1023},
    {{"odg"}, "fodg", 1, "drawing documents (.odg)", 1024},
    {{"oas", "oa2", "oa3"}, "foas", 1, "OASYS/Win (.oas/oa2/oa3)", 1028},
    {{"bun"}, "fbun", 1, "新松/松5/松6 (.bun)", 1029},
    {{"wj2", "wj3", "wk3", "wk4", "123"}, "f123", 1, "Lotus 123 (.wj2/wj3/wk3/wk4/123)", 1030},
    {{"rtf"}, "frtf", 1, "ﾘｯﾁﾃｷｽﾄ (.RTF)", 1031},
}};

// The extension comes without its dot and must match whole: "DOCM" is lowered to "docm" and gives
// row 1, while "htm" matches nothing and gives -1.
int DocumentKindRow(std::string_view extension) {
  if (extension.empty()) return -1;
  std::string lower = LowerName(extension);
  for (int row = 0; row < kDocumentKindCount; ++row)
    for (std::string_view listed : kDocumentKinds[static_cast<size_t>(row)].extensions)
      if (!listed.empty() && listed == lower) return row;
  return -1;
}
