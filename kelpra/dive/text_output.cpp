/*
 * Builds the text output in memory and writes it in one go. TextOutputContent gathers the item
 * lines first, since without them the log and rule are not wanted either.
 */
#include "kelpra/dive/text_output.h"

#include <cstdio>
#include <memory>

#include "kelpra/dive/find_list.h"
#include "kelpra/dive/result_view.h"
#include "platform/codepage.h"

namespace {

constexpr std::string_view kRule = "---------------------------------------------------------------\n";

// The log's lines, each ending in a line feed.
void AppendLogLines(std::string_view log, std::string& out) {
  // A last line without a line end still gets its line feed, and a closing CR LF adds no blank
  // line: "a\r\nb" and "a\r\nb\r\n" give the same output.
  while (!log.empty()) {
    size_t end = log.find("\r\n");
    std::string_view line = log.substr(0, end);
    platform::AppendCp932AsUtf8(line, out);
    out += '\n';
    if (end == std::string_view::npos) break;
    log.remove_prefix(end + 2);
  }
}

}  // namespace

std::string TextOutputContent(const CFindList& list, const CResultView& view) {
  std::string lines;
  for (int item = 0; item < view.ItemCount(); ++item) {
    std::string text = list.EntryLineText(view.EntryAt(item));
    if (text.empty()) continue;
    lines += text;
    lines += '\n';
  }
  if (lines.empty()) return {};
  std::string content;
  AppendLogLines(list.Log().Text().view(), content);
  content += kRule;
  return content + lines;
}

CTextOutputStatus WriteTextOutput(const CFindList& list, const CResultView& view, const std::string& path) {
  // Opening empties an existing file before the content is built, so kNothingToWrite leaves an
  // empty file behind.
  std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "wb"), std::fclose);
  if (!file) return CTextOutputStatus::kCannotCreate;
  std::string content = TextOutputContent(list, view);
  if (content.empty()) return CTextOutputStatus::kNothingToWrite;
  bool written = std::fwrite(content.data(), 1, content.size(), file.get()) == content.size();
  // Closing flushes buffered bytes, so its failure counts as a failed write. release() keeps the
  // pointer from closing the file again.
  written = std::fclose(file.release()) == 0 && written;
  return written ? CTextOutputStatus::kWritten : CTextOutputStatus::kWriteFailed;
}
