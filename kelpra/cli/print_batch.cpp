/*
 * Gathers output lines and turns them into one block of UTF-8. In deferred mode bytes_ holds plain
 * lines and raw hit texts in order of arrival, while hitLines_ marks which stretches are hit
 * texts, so Render can restore the order and convert just those.
 */
#include "kelpra/cli/print_batch.h"

#include "platform/codepage.h"

void CPrintBatch::AppendLine(std::string_view utf8) {
  bytes_ += utf8;
  bytes_ += '\n';
}

void CPrintBatch::AppendHitLine(std::string_view path, CHitPosition position, std::string_view sjis) {
  if (convertAtOnce_) {
    char head[CHitPosition::kTextSize];
    bytes_ += path;
    bytes_ += position.Text(head);
    platform::AppendCp932AsUtf8(sjis, bytes_);
    bytes_ += '\n';
    return;
  }
  // A file's lines come one after another: its path is kept once.
  size_t pathAt = hitLines_.empty() ? 0 : hitLines_.back().pathAt;
  // The last hit line's path is also the tail of paths_, so comparing from its start is enough to
  // spot a new file.
  if (hitLines_.empty() || std::string_view(paths_).substr(pathAt) != path) {
    pathAt = paths_.size();
    paths_ += path;
  }
  hitLines_.push_back({static_cast<uint32_t>(bytes_.size()), static_cast<uint32_t>(sjis.size()), position,
                       static_cast<uint32_t>(pathAt), static_cast<uint32_t>(path.size())});
  // A line's text grows by half in UTF-8, on average a little less.
  kept_ += path.size() + sjis.size() / 2 + 8;
  bytes_ += sjis;
}

void CPrintBatch::Render(std::string& out) {
  if (hitLines_.empty()) {
    // The swap leaves out's old text in bytes_, which is why Clear must follow.
    out.swap(bytes_);
    Clear();
    return;
  }
  out.clear();
  std::string_view bytes(bytes_);
  std::string_view paths(paths_);
  size_t done = 0;
  char head[CHitPosition::kTextSize];
  for (const HitLine& line : hitLines_) {
    // Copies the plain lines between two hit texts: with done 10 and the next text at 25, that is
    // 15 bytes.
    out.append(bytes.substr(done, line.at - done));
    out.append(paths.substr(line.pathAt, line.pathLength));
    out.append(line.position.Text(head));
    platform::AppendCp932AsUtf8(bytes.substr(line.at, line.textLength), out);
    out += '\n';
    done = line.at + line.textLength;
  }
  out.append(bytes.substr(done));
  Clear();
}

void CPrintBatch::Clear() {
  bytes_.clear();
  hitLines_.clear();
  paths_.clear();
  kept_ = 0;
}
