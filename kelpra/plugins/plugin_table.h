// The plug-in kinds: six archive libraries, the kanji code converter and
// the document converter. The kind is the index everywhere.
#pragma once

#include <string_view>

inline constexpr int kPluginKindCount = 8;
inline constexpr int kKanjiConverterKind = 6;
inline constexpr int kDocumentConverterKind = 7;

struct CPluginRow {
  std::string_view library;      // file name; empty for the document control
  std::string_view prefix;       // of every function name
  unsigned minimumVersion;
  std::string_view commandText;  // the start of every command line
};

// The row of kind 0-7.
const CPluginRow& PluginRow(int kind);
