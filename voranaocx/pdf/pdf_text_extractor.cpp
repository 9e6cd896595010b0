#include "voranaocx/pdf/pdf_text_extractor.h"

#include <algorithm>
#include <cmath>


namespace voranaocx::pdf {

namespace {
constexpr std::string_view kIdeographicSpace = "\x81\x40";
// A TJ number moving back this far (thousandths of the size) takes back a
// full-width glyph.
constexpr double kWholeGlyph = 900;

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

// (x, y) scaled to unit length; fallback for a vector of no length.
Vector2 Unit(double x, double y, Vector2 fallback) {
  const double length = std::hypot(x, y);
  return length > 0 ? Vector2{x / length, y / length} : fallback;
}
}  // namespace

void CPdfTextExtractor::Extract(std::string_view content, const ResourceScope& scope, std::string& out, size_t limit) {
  out_ = &out;
  limit_ = limit;
  layout_.Begin(out, limit);
  Scan(content, scope);
  layout_.Flush();
}

void CPdfTextExtractor::Scan(std::string_view content, const ResourceScope& scope) {
  TextState& s = state_;
  Lexer lexer(content);
  for (Token t = lexer.Next(); t.kind != TokenKind::kEnd && out_->size() < limit_; t = lexer.Next()) {
    switch (t.kind) {
      case TokenKind::kNumber:
        s.operands.Push(t.number);
        if (s.inText && s.inArray) Adjust(t.number);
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
          const size_t from = s.pending.text.size();
          DecodeCodes(s.font, codes, t.kind == TokenKind::kString, s.pending);
          if (s.movedBack && s.pending.text.compare(from, 2, kIdeographicSpace) == 0) s.pending.text.erase(from, 2);
          s.movedBack = false;
          // A very long show is shown in pieces rather than held whole.
          if (s.pending.text.size() >= kMaxPending) Show();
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
    layout_.Write(s.pending.text);
    s.pending.Clear();
  } else if (op == "q") {
    if (s.saved.size() < TextState::kMaxSaves)
      s.saved.push_back({s.ctm, s.font, s.fontSize, s.horizontalScale, s.charSpacing, s.wordSpacing, s.leading});
    else ++s.unkeptSaves;
  } else if (op == "Q") {
    if (s.unkeptSaves > 0) {
      --s.unkeptSaves;
    } else if (!s.saved.empty()) {
      const SavedGraphics& g = s.saved.back();
      s.ctm = g.ctm;
      s.font = g.font;
      s.fontSize = g.fontSize;
      s.horizontalScale = g.horizontalScale;
      s.charSpacing = g.charSpacing;
      s.wordSpacing = g.wordSpacing;
      s.leading = g.leading;
      s.saved.pop_back();
    }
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
    NextLine();
    Show();
  } else if (op == "Tj" || op == "TJ") {
    Show();
  }
}

// A TJ number: a gap forward of over a fifth of the size along a horizontal
// line is a space (down a vertical one, Japanese text's gaps spread a base
// under its reading or fill the column); a move back over a whole glyph
// draws the next over it, and a blank glyph on either side of that (TeX's
// ruby and emphasis packages set them) is no text. Numbers move back along
// a horizontal line and forward down a vertical one.
void CPdfTextExtractor::Adjust(double number) {
  TextState& s = state_;
  const bool vertical = s.font && s.font->WritesVertically();
  const double forward = vertical ? number : -number;
  if (forward > 220 && !vertical) s.pending.text += ' ';
  if (forward <= -kWholeGlyph) {
    if (s.pending.EndsBlank()) s.pending.text.erase(s.pending.lastGlyph);
    s.movedBack = true;
  }
  s.tjAdjustment += number;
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
  s.pending.Clear();
  drawing_.push_back(form->number);
  Scan(forms_->Content(*form), form->scope);
  drawing_.pop_back();
  forms_->Done(*form);
  layout_.Write(s.pending.text);  // a show the form left open, as ET would write it
  s = std::move(outer);
}

// T* and the quote operators: a line break of the content's own.
void CPdfTextExtractor::NextLine() {
  TextState& s = state_;
  s.textMatrix = s.lineMatrix = Translate(s.lineMatrix, 0, -s.leading);
  UpdatePosition();
  layout_.Break({s.x, s.y});
}

void CPdfTextExtractor::UpdatePosition() {
  TextState& s = state_;
  const Matrix scaled{s.fontSize * s.horizontalScale / 100, 0, 0, s.fontSize, 0, 0};
  const Matrix r = Multiply(Multiply(scaled, s.textMatrix), s.ctm);
  s.x = r.e;
  s.y = r.f;
  s.deviceFontSize = std::hypot(r.c, r.d);
  const Vector2 right = Unit(r.a, r.b, {1, 0});
  const Vector2 up = Unit(r.c, r.d, {0, 1});
  if (s.font && s.font->WritesVertically()) {
    // Vertical lines run down the page and carry their readings on the right.
    s.along = {-up.x, -up.y};
    s.up = right;
  } else {
    s.along = right;
    s.up = up;
  }
}

void CPdfTextExtractor::Show() {
  TextState& s = state_;
  UpdatePosition();
  PlacedShow show;
  show.start = {s.x, s.y};
  show.size = s.deviceFontSize;
  show.along = s.along;
  show.up = s.up;
  show.text = std::move(s.pending.text);
  Advance();
  show.end = {s.x, s.y};
  layout_.Show(std::move(show));
  s.pending.Clear();
  s.tjAdjustment = 0;
  s.movedBack = false;
}

// Moves the text matrix past the pending glyphs: along x, or down y in vertical writing.
void CPdfTextExtractor::Advance() {
  TextState& s = state_;
  const ShownText& p = s.pending;
  const double spacing = s.charSpacing * static_cast<double>(p.glyphs) + s.wordSpacing * static_cast<double>(p.spaces);
  if (s.font && s.font->WritesVertically()) {
    const double ty = (p.advance + s.tjAdjustment) / 1000 * s.fontSize + spacing;
    s.textMatrix = Translate(s.textMatrix, 0, -ty);
  } else {
    const double tx = ((p.advance - s.tjAdjustment) / 1000 * s.fontSize + spacing) * s.horizontalScale / 100;
    s.textMatrix = Translate(s.textMatrix, tx, 0);
  }
  UpdatePosition();
}

}  // namespace voranaocx::pdf
