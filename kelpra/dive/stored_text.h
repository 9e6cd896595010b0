// A found file's text as an index keeps it: the bytes a dive reads from the
// file through the converter kind named, with that converter's label. A dive
// reads such a text instead of opening and converting the file again.
#pragma once

#include <string>

class CStoredText {
 public:
  CStoredText(int converterKind, std::string codeLabel)
      : converterKind_(converterKind), codeLabel_(std::move(codeLabel)) {}
  virtual ~CStoredText() = default;

  // CTextConverter::kKanjiCodes or kDocuments, or 0: the file's own bytes.
  int ConverterKind() const { return converterKind_; }
  const std::string& CodeLabel() const { return codeLabel_; }
  // The text: false when it cannot be had, and the file is read instead.
  // Called on a worker thread: touches nothing shared.
  virtual bool Text(std::string& text) const = 0;

 private:
  int converterKind_;
  std::string codeLabel_;
};
