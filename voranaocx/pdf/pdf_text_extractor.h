// Turns a page's content streams into text in content-stream order: strings
// decoded through the current font into Shift_JIS and placed where the page
// shows them, horizontally or vertically, laid out on lines by LineLayout.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "voranaocx/pdf/pdf_lexer.h"
#include "voranaocx/pdf/pdf_value.h"
#include "voranaocx/pdf/text_state.h"

namespace voranaocx::pdf {

// A page's fonts by resource name.
using FontTable = std::vector<std::pair<std::string, const CPdfFont*>>;

// What the names of a content stream refer to: the fonts of Tf, and the
// resource dictionary whose /XObject entry names the forms of Do.
struct ResourceScope {
  const FontTable* fonts = nullptr;
  const Value* resources = nullptr;
};

// A form XObject: content drawn by name, in its own space, with its own
// resources (or its drawer's when it has none).
struct Form {
  uint32_t number = 0;
  Matrix matrix;
  ResourceScope scope;
};

// Finds the forms a Do draws; the reader implements it over the document.
class FormSource {
 public:
  virtual ~FormSource() = default;
  // The form scope's resources name; nothing for a missing name, an image
  // or a damaged form.
  virtual std::optional<Form> Find(const ResourceScope& scope, std::string_view name) = 0;
  // A found form's content, valid until Done; empty once the document's
  // budget for drawing forms is used up.
  virtual std::string_view Content(const Form& form) = 0;
  virtual void Done(const Form& form) = 0;
};

class CPdfTextExtractor {
 public:
  // Pending text is shown whenever it reaches this many bytes.
  static constexpr size_t kMaxPending = 1024;

  // Forms nested deeper than this are not drawn.
  static constexpr size_t kMaxFormDepth = 12;

  // threshold: the gap (percent of the font size) that makes a space; forms:
  // where Do finds its forms (none drawn without it); ruby: how readings are
  // written (see LineLayout).
  explicit CPdfTextExtractor(int spaceThreshold = 92, FormSource* forms = nullptr, int ruby = 1)
      : forms_(forms), layout_(spaceThreshold / 100.0, ruby) {}

  // Back to the initial state, for the next page node.
  void Reset() {
    state_ = TextState();
    layout_.Reset();
  }
  // Appends the text of one content stream to out, which never grows beyond
  // limit bytes.
  void Extract(std::string_view content, const ResourceScope& scope, std::string& out, size_t limit);

 private:
  void Scan(std::string_view content, const ResourceScope& scope);
  void Operator(std::string_view op, Lexer& lexer, const ResourceScope& scope);
  void Adjust(double number);
  void SelectFont(const FontTable* fonts);
  void DrawForm(const ResourceScope& scope);
  void NextLine();
  void Show();
  void Advance();
  void UpdatePosition();

  FormSource* forms_;
  std::vector<uint32_t> drawing_;  // the forms being drawn, outermost first
  TextState state_;
  LineLayout layout_;
  std::string* out_ = nullptr;
  size_t limit_ = 0;
};

}  // namespace voranaocx::pdf
