// What a dive reads a file through when it is not Shift_JIS text: a kanji
// code converter that streams the file as Shift_JIS, or a document converter
// that gives the whole text at once.
#pragma once

#include <cstddef>
#include <string>

class CTextConverter {
 public:
  enum : int { kKanjiCodes = 6, kDocuments = 7 };

  virtual ~CTextConverter() = default;

  virtual int Kind() const = 0;
  // 1 when the file exists and something is bound.
  virtual int Attach(const std::string& path) = 0;
  // Opens the attached file as a text stream: 1 opened, 0 failed, -1
  // nothing bound. The document converter needs no stream: always 1.
  virtual int OpenText() = 0;
  // Opens size bytes at bytes (which stay until CloseText) as a text stream
  // in place of the attached file: 1 opened, 0 failed, -1 not possible (the
  // document converter reads files only).
  virtual int OpenTextFrom(const unsigned char* bytes, size_t size) {
    (void)bytes, (void)size;
    return -1;
  }
  // Bytes placed (0 at the end), -1 nothing bound.
  virtual int ReadText(unsigned char* buffer, int size) = 0;
  // Non-zero at the end of the stream.
  virtual int IsTextEnd() = 0;
  virtual void CloseText() = 0;
  // "jis", "euc", "utf", "utf16" for converted kanji codes, a document's extension,
  // or empty (nothing worth showing).
  virtual std::string CodeLabel() = 0;
  // Whether CodeLabel, asked once text was read, gives the label of the
  // whole file: nothing read later can change it.
  virtual bool CodeLabelFinal() { return false; }
  // The document converter: the whole Shift_JIS text of the file.
  virtual std::string ConvertDocument(const std::string& path) = 0;
  // A long document conversion asks check(context) between its steps and
  // gives the empty text once it answers non-zero, so that a stopped dive
  // need not wait for it. Converters that cannot stop ignore it.
  virtual void StopWhen(int (* /*check*/)(void* context), void* /*context*/) {}
};
