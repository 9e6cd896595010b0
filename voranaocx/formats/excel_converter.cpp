#include "voranaocx/formats/excel_converter.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>
#include <vector>

#include "voranaocx/engine/converter.h"
#include "voranaocx/engine/message_pump.h"
#include "voranaocx/formats/biff_records.h"
#include "voranaocx/formats/cell_placement.h"
#include "voranaocx/formats/allocation_guard.h"
#include "voranaocx/formats/file_bytes.h"
#include "voranaocx/numbers/excel_formats.h"
#include "voranaocx/storage/compound_file.h"
#include "voranaocx/storage/little_endian.h"
#include "voranaocx/text/code_conversion.h"
#include "voranaocx/zipdoc/string_list.h"

namespace voranaocx {

namespace {

enum Record : uint16_t {
  kEnd = 0x0000,
  kFormula = 0x0006,
  kFormula4 = 0x0406,
  kEof = 0x000A,
  kDateMode = 0x0022,
  kFilePass = 0x002F,
  kCodePage = 0x0042,
  kBoundSheet = 0x0085,
  kMulRk = 0x00BD,
  kRString = 0x00D6,
  kXf = 0x00E0,
  kSst = 0x00FC,
  kLabelSst = 0x00FD,
  kTxo = 0x01B6,
  kNumber = 0x0203,
  kLabel = 0x0204,
  kBoolErr = 0x0205,
  kString = 0x0207,
  kRk = 0x027E,
  kFormat = 0x041E,
};

bool IsBof(uint16_t type) { return type == 0x0009 || type == 0x0209 || type == 0x0409 || type == 0x0809; }

constexpr uint16_t kBiff8Version = 0x0600;
constexpr uint16_t kShiftJisCodePage = 932;
constexpr size_t kMaxCellTextLength = 255;
constexpr size_t kMaxTextObjectLength = 8227;
constexpr size_t kMaxMulRkEntries = 256;
constexpr size_t kMulRkEntrySize = 6;
constexpr std::string_view kEncrypted = "encrypted file.\r\n";

std::string_view ErrorName(uint8_t code) {
  switch (code) {
    case 0: return "#NULL!";
    case 7: return "#DIV/0!";
    case 15: return "#VALUE!";
    case 23: return "#REF!";
    case 29: return "#NAME?";
    case 36: return "#NUM!";
    case 42: return "#N/A";
    default: return {};
  }
}

double RkValue(uint32_t rk) {
  double value;
  if (rk & 2) {
    value = static_cast<int32_t>(rk) >> 2;
  } else {
    const uint64_t bits = static_cast<uint64_t>(rk & 0xFFFFFFFCu) << 32;
    std::memcpy(&value, &bits, sizeof value);
  }
  return (rk & 1) ? value / 100 : value;
}

class CWorkbookText {
 public:
  explicit CWorkbookText(std::string_view stream)
      : stream_(stream),
        limit_(WorksheetTextLimit(stream.size())) {
    out_.reserve(stream.size());  // the text is mostly about as long as the records
  }

  std::string Run();

 private:
  // Each returns false when the conversion ends with this record.
  bool OnRecord(const BiffRecord& record);
  void OnBof(const BiffRecord& record);
  void OnBoundSheet(std::string_view data);
  void OnFormat(std::string_view data);
  void OnSharedStrings(const BiffRecord& record);
  void OnLabel(std::string_view data);
  void OnTextObject(const BiffRecord& record);
  void OnFormulaString(const BiffRecord& record);
  void OnFormula(std::string_view data);
  void OnBoolErr(std::string_view data);
  void OnMulRk(std::string_view data);

  void Place(std::string_view data) { placement_.Place(ReadLe16(data, 0), ReadLe16(data, 2), out_); }
  void NumberCell(uint32_t row, uint32_t column, uint16_t xf, double value);
  NumberFormat FormatOfXf(uint16_t xf) const;
  // count characters of a text: in BIFF8 a flag byte (bit 0: UTF-16) and
  // the characters, in older files 8-bit characters alone.
  void AppendCellText(std::string_view flagAndChars, size_t count, std::string& out) const;

  std::string_view stream_;
  size_t limit_;
  std::string out_;
  CCellPlacement placement_;
  bool biff8_ = true;
  bool shiftJis_ = false;
  bool date1904_ = false;
  std::unordered_map<uint32_t, std::string> sheetNames_;  // by BOF position
  CStringList sharedStrings_;
  std::vector<uint16_t> xfFormats_;
  std::unordered_map<uint16_t, NumberFormat> customFormats_;
};

std::string CWorkbookText::Run() {
  return TextKeptOnAllocationFailure("Excel", out_, [this] {
    BiffRecord record;
    CStopSteps stopSteps(4096);
    for (size_t pos = 0; out_.size() < limit_ && ReadBiffRecord(stream_, pos, record); pos = record.next) {
      stopSteps.Step();
      if (!OnRecord(record)) break;
    }
    if (out_.size() > limit_) out_.resize(limit_);
  });
}

bool CWorkbookText::OnRecord(const BiffRecord& record) {
  const std::string_view data = record.data;
  if (IsBof(record.type)) {
    OnBof(record);
    return true;
  }
  switch (record.type) {
    case kEnd: return false;
    case kEof: out_ += "\r\n"; break;
    case kDateMode: date1904_ = ReadLe16(data, 0) == 1; break;
    case kFilePass: out_ += kEncrypted; return false;
    case kCodePage: shiftJis_ = ReadLe16(data, 0) == kShiftJisCodePage; break;
    case kBoundSheet: OnBoundSheet(data); break;
    case kMulRk: OnMulRk(data); break;
    case kXf: xfFormats_.push_back(ReadLe16(data, 2)); break;
    case kFormat: OnFormat(data); break;
    case kSst: OnSharedStrings(record); break;
    case kLabelSst: {
      Place(data);
      const uint32_t index = ReadLe32(data, 6);
      if (index < sharedStrings_.Count()) out_ += sharedStrings_.At(index);
      break;
    }
    case kTxo: OnTextObject(record); break;
    case kNumber: NumberCell(ReadLe16(data, 0), ReadLe16(data, 2), ReadLe16(data, 4), ReadLeDouble(data, 6)); break;
    case kRk: NumberCell(ReadLe16(data, 0), ReadLe16(data, 2), ReadLe16(data, 4), RkValue(ReadLe32(data, 6))); break;
    case kLabel:
    case kRString: OnLabel(data); break;
    case kBoolErr: OnBoolErr(data); break;
    case kFormula:
    case kFormula4: OnFormula(data); break;
    case kString: OnFormulaString(record); break;
    default: break;
  }
  return true;
}

void CWorkbookText::OnBof(const BiffRecord& record) {
  placement_.Reset();
  biff8_ = ReadLe16(record.data, 0) >= kBiff8Version;
  auto sheet = sheetNames_.find(static_cast<uint32_t>(record.position));
  if (sheet == sheetNames_.end()) return;
  out_ += '[';
  out_ += sheet->second;
  out_ += "]\r\n";
}

void CWorkbookText::AppendCellText(std::string_view flagAndChars, size_t count, std::string& out) const {
  if (!biff8_) {
    AppendEightBitText(flagAndChars.substr(0, count), shiftJis_, out);
    return;
  }
  if (flagAndChars.empty()) return;
  const std::string_view chars = flagAndChars.substr(1);
  if (flagAndChars[0] & 1)
    Utf16LeToSjis(chars.substr(0, 2 * count), out);
  else
    AppendEightBitText(chars.substr(0, count), shiftJis_, out);
}

void CWorkbookText::OnBoundSheet(std::string_view data) {
  std::string name;
  AppendCellText(SubBytes(data, 7), ReadByte(data, 6), name);
  sheetNames_.emplace(ReadLe32(data, 0), std::move(name));
}

void CWorkbookText::OnFormat(std::string_view data) {
  const uint16_t index = ReadLe16(data, 0);
  if (index < kFirstExcelCustomFormat || index > kLastExcelCustomFormat) return;
  std::string text;
  if (biff8_)
    AppendCellText(SubBytes(data, 4), ReadLe16(data, 2), text);
  else
    AppendCellText(SubBytes(data, 3), ReadByte(data, 2), text);
  if (auto format = CustomNumberFormat(text)) customFormats_.insert_or_assign(index, *format);
}

void CWorkbookText::OnSharedStrings(const BiffRecord& record) {
  CBiffContinuedReader reader(stream_, SubBytes(record.data, 8), record.next);
  const uint32_t count = ReadLe32(record.data, 4);
  std::string text;
  for (uint32_t k = 0; k < count; ++k) {
    uint16_t length = 0, runs = 0;
    uint8_t flags = 0;
    uint32_t extended = 0;
    text.clear();
    const bool whole = reader.ReadU16(length) && reader.ReadU8(flags) && (!(flags & 8) || reader.ReadU16(runs)) &&
                       (!(flags & 4) || reader.ReadU32(extended)) &&
                       reader.ReadChars(length, flags & 1, shiftJis_, text);
    if (!whole) {
      if (!text.empty()) sharedStrings_.Add(text);  // the part read before the table broke off
      return;
    }
    sharedStrings_.Add(text);
    if (!reader.Skip(size_t{4} * runs + extended)) return;
  }
}

void CWorkbookText::OnLabel(std::string_view data) {
  Place(data);
  const uint16_t length = ReadLe16(data, 6);
  if (length <= kMaxCellTextLength) AppendCellText(SubBytes(data, 8), length, out_);
}

void CWorkbookText::OnTextObject(const BiffRecord& record) {
  const uint16_t length = ReadLe16(record.data, 10);
  if (length == 0 || length > kMaxTextObjectLength) return;
  CBiffContinuedReader reader(stream_, {}, record.next);
  std::string text;
  if (!reader.ReadChars(length, false, shiftJis_, text) && text.empty()) return;
  out_ += "\r\n";
  out_ += text;
}

void CWorkbookText::OnFormulaString(const BiffRecord& record) {
  CBiffContinuedReader reader(stream_, record.data, record.next);
  uint16_t length = 0;
  uint8_t flag = 0;
  if (!reader.ReadU16(length) || (biff8_ && !reader.ReadU8(flag))) return;
  reader.ReadChars(length, flag & 1, shiftJis_, out_);
  out_ += "\r\n";
}

void CWorkbookText::OnFormula(std::string_view data) {
  const bool special = ReadLe16(data, 12) == 0xFFFF;
  if (!special) {
    NumberCell(ReadLe16(data, 0), ReadLe16(data, 2), ReadLe16(data, 4), ReadLeDouble(data, 6));
    return;
  }
  Place(data);
  const uint8_t kind = ReadByte(data, 6);
  const uint8_t value = ReadByte(data, 8);
  if (kind == 1) out_ += value ? "TRUE" : "FALSE";
  if (kind == 2) out_ += ErrorName(value);
}

void CWorkbookText::OnBoolErr(std::string_view data) {
  Place(data);
  const uint8_t value = ReadByte(data, 6);
  const bool error = ReadByte(data, 7) != 0;
  if (error)
    out_ += ErrorName(value);
  else
    out_ += value ? "TRUE" : "FALSE";
}

void CWorkbookText::OnMulRk(std::string_view data) {
  const size_t entries = std::min(data.size() < 6 ? 0 : (data.size() - 6) / kMulRkEntrySize, kMaxMulRkEntries);
  const uint16_t row = ReadLe16(data, 0);
  const uint16_t first = ReadLe16(data, 2);
  for (size_t k = 0; k < entries; ++k) {
    const size_t at = 4 + k * kMulRkEntrySize;
    NumberCell(row, first + static_cast<uint32_t>(k), ReadLe16(data, at), RkValue(ReadLe32(data, at + 2)));
  }
}

void CWorkbookText::NumberCell(uint32_t row, uint32_t column, uint16_t xf, double value) {
  placement_.Place(row, column, out_);
  const NumberFormat format = FormatOfXf(xf);
  if (format.kind == NumberFormat::Kind::kDate && date1904_) value += kDate1904Offset;
  AppendFormattedNumber(value, format, out_);
}

NumberFormat CWorkbookText::FormatOfXf(uint16_t xf) const {
  if (xf >= xfFormats_.size()) return NumberFormat::Fixed(0);
  const uint16_t index = xfFormats_[xf];
  auto custom = customFormats_.find(index);
  return custom != customFormats_.end() ? custom->second : ExcelBuiltInFormat(index);
}

}  // namespace

std::string CExcelConverter::Convert(platform::File& file) {
  std::string content;
  if (!ReadFileBytes(file, content)) throw ConvertFailure("read failed");
  if (!CCompoundFile::HasSignature(content)) return StreamText(content);
  CCompoundFile compound;
  if (!compound.Open(std::string_view(content))) return {};
  auto stream = compound.ReadStream("Workbook");
  if (!stream) stream = compound.ReadStream("Book");
  return stream ? StreamText(*stream) : std::string();
}

std::string CExcelConverter::StreamText(std::string_view stream) { return CWorkbookText(stream).Run(); }

}  // namespace voranaocx
