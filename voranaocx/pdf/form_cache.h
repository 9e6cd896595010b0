// The form XObjects of a document as Do draws them: each form's dictionary,
// matrix and fonts are read once; its content is decoded when drawn and kept
// for the next use while the kept forms stay small, since a form is often a
// header or a frame drawn on every page.
#pragma once

#include <cstddef>
#include <cstdint>
#include <unordered_map>

#include "voranaocx/pdf/page_tree.h"

namespace voranaocx::pdf {

class FormCache : public FormSource {
 public:
  // Decoded forms kept for their next use, in all.
  static constexpr size_t kMaxKeptBytes = 32u << 20;
  // Forms drawing each other many times over must end: each draw costs its
  // content's size plus kDrawCost, and a document may spend
  // kDrawBytesPerFileByte per byte of the file, at least kMinDrawBytes.
  static constexpr size_t kDrawCost = 32;
  static constexpr size_t kDrawBytesPerFileByte = 32;
  static constexpr size_t kMinDrawBytes = 16u << 20;

  FormCache(Document& document, FontCache& fonts);

  std::optional<Form> Find(const ResourceScope& scope, std::string_view name) override;
  std::string_view Content(const Form& form) override;
  void Done(const Form& form) override;

 private:
  struct Record {
    bool isForm = false;
    bool kept = false;
    Matrix matrix;
    const Value* resources = nullptr;
    FontTable fonts;
  };
  const Record& RecordOf(uint32_t number);

  Document& document_;
  FontCache& fonts_;
  std::unordered_map<uint32_t, Record> records_;
  size_t keptBytes_ = 0;
  size_t drawBytesLeft_;
};

}  // namespace voranaocx::pdf
