// CDLLDoc: a converter. Kind 6 binds the kanji code converter library and
// streams a JIS, EUC or UTF text as Shift_JIS; kind 7 hosts the document
// control and takes a document's whole text. Both also write a converted
// text file for an editor.
#pragma once

#include <memory>
#include <string>

#include "kelpra/dive/text_converter.h"
#include "kelpra/plugins/dll.h"
#include "kelpra/plugins/dvorana.h"
#include "kelpra/plugins/editor_text.h"
#include "kelpra/plugins/progress_text.h"
#include "tozuri/tozuri.h"

class CDLLDoc : public CDLL, public CTextConverter {
 public:
  ~CDLLDoc() override;

  bool IsBound() const override;

  int Kind() const override { return kind_; }
  int Attach(const std::string& path) override { return CDLL::Attach(path); }
  int OpenText() override;
  int OpenTextFrom(const unsigned char* bytes, size_t size) override;
  int ReadText(unsigned char* buffer, int size) override;
  int IsTextEnd() override;
  void CloseText() override;
  std::string CodeLabel() override;
  bool CodeLabelFinal() override;
  std::string ConvertDocument(const std::string& path) override;
  void StopWhen(int (*check)(void* context), void* context) override;

  // Writes the attached file as Shift_JIS text into the converter's folder
  // of the work area; where depends on source (see SubFolderFor). 0 with the
  // file at outPath (converted once), -1 on failure.
  int Extract(const std::string& source, std::string& outPath, std::string& outFolder) override;
  // The same in the form an editor takes: as Extract, or UTF-8 with LF line
  // ends named after source with ".txt" added.
  int ExtractText(const std::string& source, const CEditorTextForm& form, std::string& outPath,
                  std::string& outFolder);
  // The folder a converted file of source goes to, with a trailing '/':
  // beside source when it is a path of the work area (absolute), else below
  // the converter's folder, keeping source's folders.
  std::string SubFolderFor(const std::string& source) const;
  // work/TOZURI or work/VORANA.
  std::string ConverterFolder() const;

 protected:
  bool Bind() override;
  void Unload() override;

 private:
  // The attached text file through the kanji code converter as UTF-8 with
  // LF line ends; false when it could not be converted or written.
  bool WriteUtf8Text(const std::string& outPath, bool crIsNewLine);

  decltype(&ccGetVersion) getVersion_ = nullptr;
  decltype(&ccSetBackGroundMode) setBackGroundMode_ = nullptr;
  decltype(&ccCommand) command_ = nullptr;
  decltype(&ccOpen) open_ = nullptr;
  decltype(&ccOpenBytes) openBytes_ = nullptr;  // none in older libraries
  decltype(&ccRead) read_ = nullptr;
  decltype(&ccClose) close_ = nullptr;
  decltype(&ccSetOwnerWindow) setOwnerWindow_ = nullptr;
  decltype(&ccGetRunning) getRunning_ = nullptr;
  decltype(&ccGetType) getType_ = nullptr;
  decltype(&ccIsEOF) isEof_ = nullptr;

  std::unique_ptr<CDvorana> control_;
  int (*stopCheck_)(void* context) = nullptr;
  void* stopContext_ = nullptr;
  void* stream_ = nullptr;
  CProgressText progress_;
};
