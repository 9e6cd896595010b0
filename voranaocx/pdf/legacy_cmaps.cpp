/*
 * Turns codes of national character sets into Shift_JIS through iconv. A CMap name first picks the
 * character set, which then decides how many bytes the next character takes and which converter
 * reads it. Row and cell codes are rewritten as EUC bytes first, since iconv is given an EUC name
 * for them. The text passes through UTF-16 on its way to Shift_JIS, and a character that yields
 * nothing becomes the substitute. The converters are shared by all calls.
 */
#include "voranaocx/pdf/legacy_cmaps.h"

#include <algorithm>
#include <array>
#include <memory>
#include <stdexcept>

#include "platform/codepage.h"
#include "platform/unicode/unicode_to_sjis.h"

namespace voranaocx::pdf {

namespace {
struct Prefix {
  std::string_view name;
  LegacyCharset charset;
};

// Longer prefixes before the shorter ones they begin with.
constexpr std::array kPrefixes{
    Prefix{"GBK2K-", LegacyCharset::kGb18030}, Prefix{"GBKp-EUC-", LegacyCharset::kGbk},
    Prefix{"GBK-EUC-", LegacyCharset::kGbk},   Prefix{"GBpc-EUC-", LegacyCharset::kEucCn},
    Prefix{"GBTpc-EUC-", LegacyCharset::kEucCn}, Prefix{"GBT-EUC-", LegacyCharset::kEucCn},
    Prefix{"GB-EUC-", LegacyCharset::kEucCn},
    Prefix{"HKscs-B5-", LegacyCharset::kBig5Hkscs}, Prefix{"ETenms-B5-", LegacyCharset::kBig5},
    Prefix{"ETen-B5-", LegacyCharset::kBig5},  Prefix{"B5pc-", LegacyCharset::kBig5},
    Prefix{"B5-", LegacyCharset::kBig5},       Prefix{"CNS-EUC-", LegacyCharset::kEucTw},
    Prefix{"KSCms-UHC-", LegacyCharset::kUhc}, Prefix{"KSCpc-EUC-", LegacyCharset::kEucKr},
    Prefix{"KSC-EUC-", LegacyCharset::kEucKr}, Prefix{"KSC-Johab-", LegacyCharset::kJohab},
};

// The ISO-2022 CMaps, by their whole name less "-H" or "-V". GB/T 12345's
// traditional forms share GB 2312's codes; iconv has only the simplified ones.
constexpr std::array kRowCellNames{
    Prefix{"GB", LegacyCharset::kGbRowCell},    Prefix{"GBT", LegacyCharset::kGbRowCell},
    Prefix{"KSC", LegacyCharset::kKscRowCell},  Prefix{"CNS1", LegacyCharset::kCnsPlane1},
    Prefix{"CNS2", LegacyCharset::kCnsPlane2},  Prefix{"Hojo", LegacyCharset::kJisX0212},
};

// The row and cell sets share the names of their EUC forms, because EucOfRowCell rewrites their
// codes before conversion. kNone has no name, so it must not reach a converter's constructor.
const char* IconvName(LegacyCharset charset) {
  switch (charset) {
    case LegacyCharset::kEucCn: return "EUC-CN";
    case LegacyCharset::kGbk: return "GBK";
    case LegacyCharset::kGb18030: return "GB18030";
    case LegacyCharset::kBig5: return "CP950";
    case LegacyCharset::kBig5Hkscs: return "BIG5-HKSCS";
    case LegacyCharset::kEucTw: return "EUC-TW";
    case LegacyCharset::kEucKr: return "EUC-KR";
    case LegacyCharset::kUhc: return "CP949";
    case LegacyCharset::kJohab: return "JOHAB";
    case LegacyCharset::kGbRowCell: return "EUC-CN";
    case LegacyCharset::kKscRowCell: return "EUC-KR";
    case LegacyCharset::kCnsPlane1:
    case LegacyCharset::kCnsPlane2: return "EUC-TW";
    case LegacyCharset::kJisX0212: return "EUC-JP";
    case LegacyCharset::kNone: break;
  }
  return nullptr;
}

// Sizes the converter table by the last enumerator, so a set added after kJisX0212 must replace it
// here.
constexpr size_t kCharsets = static_cast<size_t>(LegacyCharset::kJisX0212) + 1;

// Relies on the enum's order: the row and cell sets stand together at its end.
bool IsRowCell(LegacyCharset charset) { return charset >= LegacyCharset::kGbRowCell; }

// A row and cell code in the form iconv reads: the EUC bytes, after the
// plane's prefix.
std::string EucOfRowCell(LegacyCharset charset, std::string_view code) {
  // EUC-TW reads two bytes without a prefix as plane 1, so kCnsPlane2 needs its own. The code 0x21
  // 0x21 becomes 8E A2 A1 A1 there, but A1 A1 for kCnsPlane1.
  std::string euc = charset == LegacyCharset::kCnsPlane2 ? "\x8E\xA2" : charset == LegacyCharset::kJisX0212 ? "\x8F" : "";
  for (char c : code) euc += static_cast<char>(c | 0x80);
  return euc;
}

// One converter to UTF-16 per character set, made once; none for a set
// this system's iconv lacks.
const platform::CodeConverter* ConverterFor(LegacyCharset charset) {
  static const std::array<std::unique_ptr<platform::CodeConverter>, kCharsets> converters = [] {
    std::array<std::unique_ptr<platform::CodeConverter>, kCharsets> made;
    // Starts past kNone, whose slot stays null. A constructor that throws leaves its slot null
    // too, and the other sets still get theirs.
    for (size_t k = 1; k < made.size(); ++k) {
      try {
        made[k] = std::make_unique<platform::CodeConverter>("UTF-16LE", IconvName(static_cast<LegacyCharset>(k)), "");
      } catch (const std::runtime_error&) {
      }
    }
    return made;
  }();
  return converters[static_cast<size_t>(charset)].get();
}
}  // namespace

LegacyCharset LegacyCharsetOf(std::string_view cmapName) {
  if (cmapName.ends_with("-H") || cmapName.ends_with("-V")) {
    // Compared whole, so "GB-H" gives "GB" and matches here, while "GB-EUC-H" gives "GB-EUC" and
    // goes on to the prefixes.
    const std::string_view set = cmapName.substr(0, cmapName.size() - 2);
    for (const Prefix& name : kRowCellNames)
      if (set == name.name) return name.charset;
  }
  for (const Prefix& prefix : kPrefixes)
    if (cmapName.starts_with(prefix.name)) return prefix.charset;
  return LegacyCharset::kNone;
}

// Except for the row and cell sets, k must lie below codes.size(), as the byte there is read
// unchecked.
size_t LegacyCharLength(LegacyCharset charset, std::string_view codes, size_t k) {
  const auto byte = [&](size_t at) { return static_cast<unsigned char>(codes[at]); };
  const size_t left = codes.size() - k;
  if (IsRowCell(charset)) return std::min<size_t>(2, left);
  size_t length = 1;
  if (charset == LegacyCharset::kJohab ? byte(k) >= 0x84 : byte(k) >= 0x81) length = 2;
  if (charset == LegacyCharset::kEucTw && byte(k) == 0x8E) length = 4;
  if (charset == LegacyCharset::kGb18030 && left >= 2 && byte(k + 1) >= 0x30 && byte(k + 1) <= 0x39) length = 4;
  // A character cut off by the end of the string gets just the bytes that are left.
  return std::min(length, left);
}

void AppendLegacyAsSjis(LegacyCharset charset, std::string_view character, std::string& out) {
  std::string units;
  const platform::CodeConverter* converter = ConverterFor(charset);
  const bool rowCell = IsRowCell(charset);
  // A row and cell code is two bytes of 0x21-0x7E; anything else is no character.
  const bool valid = !rowCell || (character.size() == 2 && std::all_of(character.begin(), character.end(), [](char c) {
                                    return c >= 0x21 && c <= 0x7E;
                                  }));
  // Without a converter or a valid code, units stays empty and the substitute is written below.
  if (converter && valid) converter->Convert(rowCell ? EucOfRowCell(charset, character) : std::string(character), units);
  std::u16string text;
  // Joins the bytes low one first, as UTF-16LE has them: 42 30 becomes 0x3042.
  for (size_t k = 0; k + 1 < units.size(); k += 2)
    text += static_cast<char16_t>(static_cast<unsigned char>(units[k]) | static_cast<unsigned char>(units[k + 1]) << 8);
  if (text.empty()) out += platform::kSjisSubstitute;
  else platform::AppendUtf16AsSjis(text, out);
}

}  // namespace voranaocx::pdf
