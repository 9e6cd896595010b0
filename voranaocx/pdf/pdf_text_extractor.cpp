#include "voranaocx/pdf/pdf_text_extractor.h"

#include <algorithm>
#include <cmath>

#include "platform/codepage.h"
#include "platform/unicode/unicode_to_sjis.h"
#include "voranaocx/pdf/char_tables.h"
#include "voranaocx/pdf/unicode_to_sjis.h"
#include "voranaocx/text/code_conversion.h"

namespace voranaocx::pdf {

namespace {
// The end of an inline image: "EI" standing alone after its data.
size_t InlineImageEnd(std::string_view data, size_t from) {
  for (size_t at = FindFrom(data, "EI", from); at != std::string_view::npos; at = FindFrom(data, "EI", at + 2)) {
    const bool before = at == 0 || IsPdfWhite(static_cast<unsigned char>(data[at - 1]));
    const bool after = at + 2 >= data.size() || !IsPdfRegular(static_cast<unsigned char>(data[at + 2]));
    if (before && after) return at + 2;
  }
  return data.size();
}

// The six operands "a b c d e f" of cm and Tm, taken off the stack.
Matrix PopMatrix(OperandStack& operands) {
  Matrix m;
  m.f = operands.Pop();
  m.e = operands.Pop();
  m.d = operands.Pop();
  m.c = operands.Pop();
  m.b = operands.Pop();
  m.a = operands.Pop();
  return m;
}
}  // namespace

void CPdfTextExtractor::Extract(std::string_view content, const ResourceScope& scope, std::string& out, size_t limit) {
  out_ = &out;
  limit_ = limit;
  Scan(content, scope);
}

void CPdfTextExtractor::Scan(std::string_view content, const ResourceScope& scope) {
  TextState& s = state_;
  Lexer lexer(content);
  for (Token t = lexer.Next(); t.kind != TokenKind::kEnd && out_->size() < limit_; t = lexer.Next()) {
    switch (t.kind) {
      case TokenKind::kNumber:
        s.operands.Push(t.number);
        if (s.inText && s.inArray) {
          if (t.number < -220) AddPending(" ");
          s.tjAdjustment += t.number;
        }
        break;
      case TokenKind::kName:
        s.lastName = t.text;
        break;
      case TokenKind::kString:
      case TokenKind::kHexString:
        // Strings in marked-content dictionaries (/ActualText, /Lang) are no page text.
        if (s.inText && s.dictDepth == 0) {
          std::string codes;
          if (t.kind == TokenKind::kString) DecodeLiteral(t.text, codes);
          else DecodeHex(t.text, codes);
          AppendCodes(codes, t.kind == TokenKind::kString);
        }
        break;
      case TokenKind::kArrayOpen:
        s.inArray = true;
        break;
      case TokenKind::kArrayClose:
        s.inArray = false;
        break;
      case TokenKind::kDictOpen:
        ++s.dictDepth;
        break;
      case TokenKind::kDictClose:
        if (s.dictDepth > 0) --s.dictDepth;
        break;
      case TokenKind::kKeyword:
        Operator(t.text, lexer, scope);
        break;
      default:
        break;
    }
  }
}

void CPdfTextExtractor::Operator(std::string_view op, Lexer& lexer, const ResourceScope& scope) {
  TextState& s = state_;
  s.dictDepth = 0;  // an operator ends any operand dictionary
  if (op.size() > 2) return;
  if (op == "BI") {
    lexer.Seek(InlineImageEnd(lexer.Data(), lexer.Pos()));
  } else if (op == "BT") {
    s.inText = true;
    s.textMatrix = s.lineMatrix = Matrix();
  } else if (op == "ET") {
    s.inText = false;
    Write(s.pending);
    s.pending.clear();
  } else if (op == "q") {
    s.savedCtm = s.ctm;
    s.savedFont = s.font;
  } else if (op == "Q") {
    s.ctm = s.savedCtm;
    s.font = s.savedFont;
  } else if (op == "cm") {
    s.ctm = Multiply(PopMatrix(s.operands), s.ctm);
  } else if (op == "Tf") {
    s.fontSize = s.operands.Pop();
    SelectFont(scope.fonts);
    UpdatePosition();
  } else if (op == "Do") {
    DrawForm(scope);
  } else if (!s.inText) {
    return;
  } else if (op == "Td" || op == "TD") {
    const double ty = s.operands.Pop();
    const double tx = s.operands.Pop();
    if (op == "TD") s.leading = -ty;
    s.textMatrix = s.lineMatrix = Translate(s.lineMatrix, tx, ty);
  } else if (op == "Tm") {
    s.textMatrix = s.lineMatrix = PopMatrix(s.operands);
  } else if (op == "T*") {
    Write("\r\n");
    NextLine();
  } else if (op == "TL") {
    s.leading = s.operands.Pop();
  } else if (op == "Tc") {
    s.charSpacing = s.operands.Pop();
  } else if (op == "Tw") {
    s.wordSpacing = s.operands.Pop();
  } else if (op == "Tz") {
    s.horizontalScale = s.operands.Pop();
  } else if (op == "Tr" || op == "Ts") {
    s.operands.Pop();  // render mode and rise do not change the text
  } else if (op == "'" || op == "\"") {
    if (op == "\"") {
      s.charSpacing = s.operands.Pop();
      s.wordSpacing = s.operands.Pop();
    }
    Write("\r\n");
    NextLine();
    ShowDirect();
  } else if (op == "Tj" || op == "TJ") {
    Show();
  }
}

void CPdfTextExtractor::SelectFont(const FontTable* fonts) {
  TextState& s = state_;
  s.font = nullptr;
  if (!fonts) return;
  for (const auto& [name, font] : *fonts)
    if (name == s.lastName) s.font = font;
}

void CPdfTextExtractor::DrawForm(const ResourceScope& scope) {
  if (!forms_ || drawing_.size() >= kMaxFormDepth) return;
  const std::optional<Form> form = forms_->Find(scope, state_.lastName);
  // A form drawn inside itself, directly or through others, is drawn once.
  if (!form || std::find(drawing_.begin(), drawing_.end(), form->number) != drawing_.end()) return;
  // The form draws in its own space inside the current one and leaves the
  // graphics and text state as it found them; what it showed stays shown,
  // so the text after it is placed against the form's last text.
  TextState outer = state_;
  TextState& s = state_;
  s.ctm = Multiply(form->matrix, s.ctm);
  s.inText = s.inArray = false;
  s.dictDepth = 0;
  s.pending.clear();
  drawing_.push_back(form->number);
  Scan(forms_->Content(*form), form->scope);
  drawing_.pop_back();
  forms_->Done(*form);
  Write(s.pending);  // a show the form left open, as ET would write it
  outer.endX = s.endX;
  outer.endY = s.endY;
  outer.startX = s.startX;
  outer.startY = s.startY;
  outer.previous.swap(s.previous);
  s = std::move(outer);
}

void CPdfTextExtractor::NextLine() {
  TextState& s = state_;
  s.textMatrix = s.lineMatrix = Translate(s.lineMatrix, 0, -s.leading);
  UpdatePosition();
  s.endX = s.x;
  s.endY = s.y;
}

void CPdfTextExtractor::UpdatePosition() {
  TextState& s = state_;
  const Matrix scaled{s.fontSize * s.horizontalScale / 100, 0, 0, s.fontSize, 0, 0};
  const Matrix rendering = Multiply(Multiply(scaled, s.textMatrix), s.ctm);
  s.x = rendering.e;
  s.y = rendering.f;
  s.deviceFontSize = std::fabs(rendering.d);
}

void CPdfTextExtractor::Show() {
  TextState& s = state_;
  UpdatePosition();
  const bool overprint = std::fabs(s.x - s.startX) <= 1 && std::fabs(s.y - s.startY) <= 1 && s.pending == s.previous;
  if (!overprint) {
    if (std::fabs(s.y - s.endY) > 0.5 * s.deviceFontSize) Write("\r\n");
    else if (s.y == s.endY && std::fabs(s.x - s.endX) > threshold_ * s.deviceFontSize) Write(" ");
    s.startX = s.x;
    s.startY = s.y;
    s.previous.assign(s.pending, 0, kMaxPrevious);
    ShowDirect();
  }
  s.pending.clear();
  s.tjAdjustment = 0;
}

void CPdfTextExtractor::ShowDirect() {
  TextState& s = state_;
  Write(s.pending);
  Advance(s.pending);
  s.pending.clear();
  s.tjAdjustment = 0;
}

void CPdfTextExtractor::Advance(std::string_view text) {
  TextState& s = state_;
  double width = 0;
  size_t characters = 0;
  size_t spaces = 0;
  for (size_t k = 0; k < text.size(); ++k, ++characters) {
    const auto c = static_cast<unsigned char>(text[k]);
    if (platform::IsSjisLead(c) && k + 1 < text.size()) {
      width += 1000;
      ++k;
      continue;
    }
    if (c == ' ') ++spaces;
    width += s.font ? s.font->Width(c) : 600;
  }
  const double tx = ((width - s.tjAdjustment) / 1000 * s.fontSize + s.charSpacing * characters +
                     s.wordSpacing * spaces) * s.horizontalScale / 100;
  s.textMatrix = Translate(s.textMatrix, tx, 0);
  UpdatePosition();
  s.endX = s.x;
  s.endY = s.y;
}

void CPdfTextExtractor::Write(std::string_view bytes) {
  if (out_->size() >= limit_) return;
  out_->append(bytes.substr(0, limit_ - out_->size()));
}

void CPdfTextExtractor::AddPending(std::string_view bytes) {
  TextState& s = state_;
  // A very long show is shown in pieces rather than dropped.
  if (s.pending.size() + bytes.size() > kMaxPending) Show();
  s.pending.append(bytes);
}

void CPdfTextExtractor::AppendUnicode(std::u16string_view units) {
  std::string sjis;
  platform::AppendUtf16AsSjis(units, sjis);
  AddPending(sjis);
}

void CPdfTextExtractor::AppendCodes(std::string_view codes, bool literal) {
  const CPdfFont* font = state_.font;
  const EncodingKind kind = font ? font->Kind() : EncodingKind::kStandard;
  std::string sjis;
  auto byte = [&](size_t k) { return static_cast<unsigned char>(codes[k]); };
  switch (kind) {
    case EncodingKind::kIdentity:
      for (size_t k = 0; k + 1 < codes.size(); k += 2) {
        const uint32_t cid = byte(k) << 8 | byte(k + 1);
        if (font->ToUnicode()) {
          AppendUnicode(font->ToUnicode()->Text(cid, 2));
          continue;
        }
        sjis.clear();
        if (cid <= 95) sjis += static_cast<char>(cid + 31);
        else AppendSjisCode(CidToSjis(cid), sjis);
        AddPending(sjis);
      }
      return;
    case EncodingKind::kShiftJis:
      if (!font->Vertical()) {
        AddPending(codes);
        return;
      }
      // "90pv" and "83pv" place vertical forms at codes of their own.
      for (size_t k = 0; k < codes.size(); ++k) {
        sjis.clear();
        if (platform::IsSjisLead(byte(k)) && k + 1 < codes.size()) {
          AppendSjisCode(UnverticalSjis(static_cast<uint16_t>(byte(k) << 8 | byte(k + 1))), sjis);
          ++k;
        } else {
          sjis += codes[k];
        }
        AddPending(sjis);
      }
      return;
    case EncodingKind::kEucJp:
      for (size_t k = 0; k < codes.size();) {
        const size_t length = byte(k) < 0x80 ? 1 : byte(k) == 0x8F ? 3 : 2;
        sjis.clear();
        EucJpToSjis(codes.substr(k, length), sjis);
        AddPending(sjis);
        k += length;
      }
      return;
    case EncodingKind::kJis:
      for (size_t k = 0; k + 1 < codes.size(); k += 2) {
        sjis.clear();
        if (byte(k) >= 0x21 && byte(k) <= 0x7E && byte(k + 1) >= 0x21 && byte(k + 1) <= 0x7E)
          AppendJisAsSjis(byte(k), byte(k + 1), sjis);
        else sjis += platform::kSjisSubstitute;
        AddPending(sjis);
      }
      return;
    case EncodingKind::kUcs2:
      for (size_t k = 0; k + 1 < codes.size(); k += 2) {
        const char16_t unit = static_cast<char16_t>(byte(k) << 8 | byte(k + 1));
        AppendUnicode(std::u16string_view(&unit, 1));
      }
      return;
    default:
      for (size_t k = 0; k < codes.size(); ++k) AppendSimpleCode(byte(k), literal, codes, k);
  }
}

// One-byte codes of the standard, WinAnsi and MacRoman kinds; k may advance
// over the trail byte of a Shift_JIS pair in a hexadecimal string.
void CPdfTextExtractor::AppendSimpleCode(uint8_t code, bool literal, std::string_view codes, size_t& k) {
  const CPdfFont* font = state_.font;
  if (!font) {
    if (literal) {
      AddPending(std::string_view(codes.data() + k, 1));
      return;
    }
  }
  if (!literal && code == 0) return;
  if (font && font->ToUnicode()) {
    AppendUnicode(font->ToUnicode()->Text(code, 1));
    return;
  }
  if (const char* text = font ? font->Difference(code) : nullptr) {
    AddPending(text);
    return;
  }
  const EncodingKind kind = font ? font->Kind() : EncodingKind::kStandard;
  if (literal || kind != EncodingKind::kStandard) {
    const SimpleEncoding table = kind == EncodingKind::kMacRoman  ? SimpleEncoding::kMacRoman
                                 : kind == EncodingKind::kWinAnsi ? SimpleEncoding::kWinAnsi
                                                                  : SimpleEncoding::kStandard;
    AddPending(EncodedGlyphText(table, code));
    return;
  }
  // Hexadecimal strings of fonts without an encoding often carry Shift_JIS.
  if (platform::IsSjisLead(code) && k + 1 < codes.size()) {
    AddPending(codes.substr(k, 2));
    ++k;
    return;
  }
  AddPending(std::string_view(codes.data() + k, 1));
}

}  // namespace voranaocx::pdf
