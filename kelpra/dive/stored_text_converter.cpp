#include "kelpra/dive/stored_text_converter.h"

#include <algorithm>
#include <cstring>

bool CStoredTextConverter::Load(const CStoredText& stored) {
  at_ = 0;
  if (!stored.Text(text_)) {
    std::string().swap(text_);
    return false;
  }
  // The file's own bytes are handed on as a kanji code converter that
  // names no code hands them on.
  kind_ = stored.ConverterKind() == kDocuments ? kDocuments : kKanjiCodes;
  label_ = stored.CodeLabel();
  return true;
}

int CStoredTextConverter::OpenText() {
  at_ = 0;
  return 1;
}

int CStoredTextConverter::ReadText(unsigned char* buffer, int size) {
  size_t count = std::min(text_.size() - at_, static_cast<size_t>(std::max(size, 0)));
  std::memcpy(buffer, text_.data() + at_, count);
  at_ += count;
  return static_cast<int>(count);
}

void CStoredTextConverter::CloseText() {
  std::string().swap(text_);
  at_ = 0;
}

std::string CStoredTextConverter::ConvertDocument(const std::string&) {
  at_ = text_.size();
  return std::move(text_);
}
