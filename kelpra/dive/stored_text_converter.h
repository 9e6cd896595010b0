// Serves a stored text as the converter it was read through would: a
// document whole, a kanji code conversion (or the file's own bytes) as a
// stream, with the label that converter gave when the text was stored.
#pragma once

#include <string>

#include "kelpra/dive/stored_text.h"
#include "kelpra/dive/text_converter.h"

class CStoredTextConverter : public CTextConverter {
 public:
  // Takes the text of stored: false (and nothing is served) when it cannot
  // be had.
  bool Load(const CStoredText& stored);

  int Kind() const override { return kind_; }
  int Attach(const std::string&) override { return 1; }
  int OpenText() override;
  int ReadText(unsigned char* buffer, int size) override;
  int IsTextEnd() override { return at_ >= text_.size(); }
  void CloseText() override;
  std::string CodeLabel() override { return label_; }
  // The label was the whole file's when the text was stored.
  bool CodeLabelFinal() override { return true; }
  std::string ConvertDocument(const std::string& path) override;

 private:
  int kind_ = kKanjiCodes;
  std::string label_;
  std::string text_;
  size_t at_ = 0;
};
