/*
 * Turns the attached file into text in one of two ways: the kanji code converter is driven through
 * a stream handle or a command line, while the document control returns a whole document at once.
 * Attach comes first; then OpenText, ReadText and CloseText read a text in pieces, or Extract and
 * ExtractText write it to a file. The stream_ handle serves reading alone, and the UTF-8 file is
 * produced through a separate handle, so writing one leaves stream_ as it was.
 */
#include "kelpra/plugins/dll_doc.h"

#include "kelpra/common/messages.h"
#include "kelpra/dive/file_spec.h"
#include "kelpra/plugins/command_path.h"
#include "kelpra/plugins/plugin_table.h"
#include "platform/file.h"
#include "platform/fs.h"

namespace {

constexpr int kOutputSize = 520;
// The kanji code converter's text for an editor: UTF-8, line ends as they are.
constexpr const char* kUtf8Command = "t -u";
constexpr size_t kUtf8Piece = size_t{1} << 20;
// What a read's statistics say when it gives no text.
constexpr int32_t kJudgedBinary = -2;
constexpr int32_t kNoConversion = -3;

}  // namespace

// The stream is closed before Unload takes away the library that close_ points into. The
// converter's folder is removed with the object, so paths that Extract gave out below it do not
// outlive the converter.
CDLLDoc::~CDLLDoc() {
  CloseText();
  if (!workFolder_.empty() && kind_ >= kKanjiConverterKind) platform::RemoveTree(ConverterFolder());
  Unload();
}

bool CDLLDoc::IsBound() const { return kind_ == kDocumentConverterKind ? control_ != nullptr : library_.IsLoaded(); }

bool CDLLDoc::Bind() {
  if (kind_ == kDocumentConverterKind) {
    auto control = std::make_unique<CDvorana>();
    if (!control->Create()) return false;
    // Stored only after Create succeeded, because for this kind a non-null control_ is what
    // IsBound reports.
    control_ = std::move(control);
    return true;
  }
  if (!LoadLibrary()) return false;
  getVersion_ = reinterpret_cast<decltype(getVersion_)>(Function("GetVersion"));
  setBackGroundMode_ = reinterpret_cast<decltype(setBackGroundMode_)>(Function("SetBackGroundMode"));
  command_ = reinterpret_cast<decltype(command_)>(Function("Command"));
  open_ = reinterpret_cast<decltype(open_)>(Function("Open"));
  openBytes_ = reinterpret_cast<decltype(openBytes_)>(Function("OpenBytes"));
  read_ = reinterpret_cast<decltype(read_)>(Function("Read"));
  close_ = reinterpret_cast<decltype(close_)>(Function("Close"));
  setOwnerWindow_ = reinterpret_cast<decltype(setOwnerWindow_)>(Function("SetOwnerWindow"));
  getRunning_ = reinterpret_cast<decltype(getRunning_)>(Function("GetRunning"));
  getType_ = reinterpret_cast<decltype(getType_)>(Function("GetType"));
  isEof_ = reinterpret_cast<decltype(isEof_)>(Function("IsEOF"));
  // openBytes_ is left out of this test: a library without it still binds, and OpenTextFrom then
  // answers -1.
  if (!getVersion_ || !setBackGroundMode_ || !command_ || !open_ || !read_ || !close_ || !setOwnerWindow_ ||
      !getRunning_ || !getType_ || !isEof_)
    return false;
  return static_cast<uint16_t>(getVersion_()) >= PluginRow(kind_).minimumVersion;
}

void CDLLDoc::Unload() {
  control_.reset();
  library_.Close();
}

int CDLLDoc::OpenText() {
  // A document is converted whole later; one that cannot be read is told
  // now, as any other file that cannot be opened (errno says why).
  if (kind_ == kDocumentConverterKind) return platform::File().Open(currentFile_.Path()) ? 1 : 0;
  if (!IsBound()) return -1;
  // stream_ holds one handle, so the one of an earlier text is given back before it is
  // overwritten.
  CloseText();
  CCommandPath path(currentFile_.Path());
  if (path.Text().empty()) return 0;
  std::string line = std::string(PluginRow(kind_).commandText) + " " + path.Quoted();
  setBackGroundMode_(1);
  char output[kOutputSize] = {};
  int32_t status = 0;
  stream_ = open_(nullptr, line.c_str(), output, kOutputSize, &status);
  return stream_ ? 1 : 0;
}

int CDLLDoc::OpenTextFrom(const unsigned char* bytes, size_t size) {
  if (kind_ == kDocumentConverterKind || !IsBound() || !openBytes_) return -1;
  CloseText();
  // The line's source word only names the bytes.
  std::string line = std::string(PluginRow(kind_).commandText) + " \"member\"";
  setBackGroundMode_(1);
  char output[kOutputSize] = {};
  int32_t status = 0;
  stream_ = openBytes_(nullptr, line.c_str(), bytes, size, output, kOutputSize, &status);
  return stream_ ? 1 : 0;
}

int CDLLDoc::ReadText(unsigned char* buffer, int size) {
  if (!IsBound()) return -1;
  if (!stream_) return 0;
  int count = read_(stream_, reinterpret_cast<char*>(buffer), size, nullptr);
  // The end of the text and a failed read both come out as 0; -1 is kept for a converter that is
  // not bound.
  return count > 0 ? count : 0;
}

int CDLLDoc::IsTextEnd() {
  if (!IsBound()) return -1;
  // A document counts as ended from the start, since no stream is opened for it and its text comes
  // from ConvertDocument.
  return kind_ == kDocumentConverterKind || !stream_ || isEof_(stream_) ? 1 : 0;
}

void CDLLDoc::CloseText() {
  if (stream_ && close_) close_(stream_);
  stream_ = nullptr;
}

std::string CDLLDoc::CodeLabel() {
  if (!IsBound()) return {};
  if (kind_ == kDocumentConverterKind) return LowerName(currentFile_.Extension());
  // Without a stream the type counts as 0, which gives the empty label like every code not listed.
  switch (stream_ ? getType_(stream_) : 0) {
    case 1: return "jis";
    case 2: return "euc";
    case 4: return "utf";
    case 5:
    case 6: return "utf16";
    default: return {};
  }
}

bool CDLLDoc::CodeLabelFinal() {
  if (!IsBound()) return false;
  // A stream whose text started as plain ASCII may still meet the bytes
  // that decide its code; a code once decided stays after text was read.
  return kind_ == kDocumentConverterKind || (stream_ && getType_(stream_) != 0);
}

std::string CDLLDoc::ConvertDocument(const std::string& path) {
  if (!control_) return {};
  // The control is made when the converter is first bound, after the check may have been given.
  control_->StopWhen(stopCheck_, stopContext_);
  return control_->Convert(path);
}

// The check is only stored here; ConvertDocument hands it to the control at each call.
void CDLLDoc::StopWhen(int (*check)(void* context), void* context) {
  stopCheck_ = check;
  stopContext_ = context;
}

std::string CDLLDoc::ConverterFolder() const {
  return workFolder_ + (kind_ == kDocumentConverterKind ? "/VORANA" : "/TOZURI");
}

// With work folder /w and kind 6, "a.txt" gives "/w/TOZURI/", "d/a.txt" gives "/w/TOZURI/d/", and
// "/w/q/a.txt" gives "/w/q/TOZURI/".
std::string CDLLDoc::SubFolderFor(const std::string& source) const {
  CDFile file(source);
  std::string folder;
  if (source.find('/') == std::string::npos)
    folder = ConverterFolder();
  else if (source[0] == '/')
    folder = file.FolderPart() + CDFile(ConverterFolder()).NamePart();
  else
    folder = ConverterFolder() + "/" + file.FolderPart();
  CDFile result(folder);
  result.AddTrailingSeparator();
  return result.Path();
}

int CDLLDoc::Extract(const std::string& source, std::string& outPath, std::string& outFolder) {
  return ExtractText(source, CEditorTextForm{.utf8 = false}, outPath, outFolder);
}

// The source argument only decides where the result goes and what it is called; the content is
// read from the attached file.
int CDLLDoc::ExtractText(const std::string& source, const CEditorTextForm& form, std::string& outPath,
                         std::string& outFolder) {
  if (!IsBound()) return -1;
  outFolder = SubFolderFor(source);
  // The added ending keeps the two forms apart: "a.doc" becomes "a.doc.txt" as UTF-8 and stays
  // "a.doc" as Shift_JIS, so neither is taken for the other by the existence test.
  outPath = outFolder + CDFile(source).NamePart() + (form.utf8 ? ".txt" : "");
  if (platform::FileExists(outPath)) return 0;
  const std::string& in = currentFile_.Path();
  bool document = kind_ == kDocumentConverterKind;
  progress_.Begin(currentFile_.NamePart(), document ? msg::kConvertingDocument : msg::kTozuriConverting);
  if (document) {
    // An empty text writes no file, yet the step succeeds.
    std::string text = control_->Convert(in);
    if (form.utf8 && !text.empty()) text = EditorTextFromSjis(text, form.crIsNewLine);
    if (!text.empty() && !(platform::CreateFolders(outFolder, 0700) && platform::WriteWholeFile(outPath, text)))
      return -1;
  } else if (form.utf8) {
    if (!platform::CreateFolders(outFolder, 0700) || !WriteUtf8Text(outPath, form.crIsNewLine)) return -1;
  } else {
    // Hides the parameter of the same name: this is the attached file's path, and it must live
    // until the command has run because its text may rest on an open descriptor.
    CCommandPath source(in);
    // The output file does not exist yet, so it cannot be named through a descriptor, and a quote
    // in its path means failure.
    if (source.Text().empty() || !CCommandPath::Quotable(outPath) || !platform::CreateFolders(outFolder, 0700))
      return -1;
    std::string line =
        std::string(PluginRow(kind_).commandText) + " " + source.Quoted() + " " + CCommandPath::QuotedWord(outPath);
    setBackGroundMode_(0);
    char output[kOutputSize] = {};
    if (command_(nullptr, line.c_str(), output, kOutputSize) != 0) return -1;
  }
  progress_.Done();
  return 0;
}

// Reads pieces of at most 1 << 20 = 1048576 bytes and passes each through a CEditorText that lives
// across the whole loop, so that it sees the text as one sequence. The output is committed only
// when every step worked.
bool CDLLDoc::WriteUtf8Text(const std::string& outPath, bool crIsNewLine) {
  CCommandPath source(currentFile_.Path());
  if (source.Text().empty()) return false;
  std::string line = std::string(kUtf8Command) + " " + source.Quoted();
  setBackGroundMode_(0);
  char output[kOutputSize] = {};
  int32_t status = 0;
  void* stream = open_(nullptr, line.c_str(), output, kOutputSize, &status);
  if (!stream) return false;
  platform::FileReplacement out;
  bool written = out.Begin(outPath);
  CEditorText text(crIsNewLine);
  std::string piece(kUtf8Piece, '\0'), converted;
  for (bool end = false; written && !end;) {
    // Zeroed for each read, so the test below sees only what this read reported.
    int32_t statistics[4] = {};
    int count = read_(stream, piece.data(), static_cast<int>(piece.size()), statistics);
    // A count of 0 or less ends the loop whether the text is finished or refused; statistics[0]
    // tells the two apart.
    end = count <= 0;
    // A text judged binary, or one in a code without a conversion, gives nothing.
    if (end && (statistics[0] == kJudgedBinary || statistics[0] == kNoConversion)) {
      written = false;
      break;
    }
    // The round that meets the end still goes through Write, so what Finish adds reaches the file
    // too.
    converted.clear();
    if (end)
      text.Finish(converted);
    else
      text.AppendUtf8(std::string_view(piece.data(), static_cast<size_t>(count)), converted);
    written = out.Write(converted);
  }
  // Reached on every path once the stream is open, since a failed Begin or Write only ends the
  // loop; a return inside it would leave the handle open.
  close_(stream);
  // After a failure Commit is not called.
  return written && out.Commit();
}
