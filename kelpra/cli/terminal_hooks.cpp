/*
 * Turns the hook calls of a running dive into terminal output on standard error. Pane texts are
 * stored as UTF-8 and drawn as one throttled line, which is erased before a message or path error
 * is printed. Ctrl+C only sets a flag in the signal handler; PumpOneEvent later turns it into a
 * stopped dive, so the dive has to keep pumping.
 */
#include "kelpra/cli/terminal_hooks.h"

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <string>

#include "kelpra/common/dive_state.h"
#include "platform/codepage.h"

namespace {

volatile std::sig_atomic_t interrupted = 0;

// Does nothing but set the flag, since little else may be done inside a signal handler.
void OnInterrupt(int) { interrupted = 1; }

constexpr auto kRedrawInterval = std::chrono::milliseconds(100);
constexpr size_t kProgressWidth = 100;

}  // namespace

CTerminalHooks::CTerminalHooks(bool showProgress) : showProgress_(showProgress) {
  struct sigaction action{};
  action.sa_handler = OnInterrupt;
  sigemptyset(&action.sa_mask);
  sigaction(SIGINT, &action, nullptr);
}

CTerminalHooks::~CTerminalHooks() {
  ClearProgress();
  std::signal(SIGINT, SIG_DFL);
}

void CTerminalHooks::SetPaneText(int pane, const CDString& text) {
  if (!Kept(pane)) return;
  // Counts come by the thousand and are plain ASCII: no conversion needed.
  bool ascii = std::all_of(text.bytes(), text.bytes() + text.size(), [](unsigned char c) { return c < 0x80; });
  Store(pane, ascii ? std::string(text.view()) : platform::Cp932ToUtf8(text.view()));
}

// Names are stored as they come, without conversion.
void CTerminalHooks::SetPaneName(int pane, std::string_view name) {
  if (Kept(pane)) Store(pane, name);
}

// Without a progress line only the message pane is ever read, for the
// summary; the counts of the others change at every listed file.
bool CTerminalHooks::Kept(int pane) const {
  return pane >= 0 && pane < static_cast<int>(panes_.size()) && (showProgress_ || pane == 0);
}

void CTerminalHooks::Store(int pane, std::string_view utf8) {
  panes_[static_cast<size_t>(pane)] = utf8;
  if (!showProgress_) return;
  auto now = CoarseClock::now();
  // A text that comes too soon is stored but not drawn; a later call draws the newest one.
  if (now - lastDraw_ < kRedrawInterval) return;
  lastDraw_ = now;
  DrawProgress();
}

// "folders files lines scanned | current path", cut to one terminal line.
void CTerminalHooks::DrawProgress() {
  std::string line;
  for (int pane : {1, 2, 3, 4}) line += panes_[static_cast<size_t>(pane)] + " ";
  line += "| " + panes_[0];
  if (line.size() > kProgressWidth) {
    // If bytes 99 to 101 hold one character, line[100] is a continuation byte, so cut steps back
    // to 99.
    size_t cut = kProgressWidth;
    while (cut > 0 && (static_cast<unsigned char>(line[cut]) & 0xC0) == 0x80) --cut;  // keep UTF-8 whole
    line.resize(cut);
  }
  std::fprintf(stderr, "\r\x1b[K%s", line.c_str());
  std::fflush(stderr);
  progressShown_ = true;
}

void CTerminalHooks::ClearProgress() {
  if (!progressShown_) return;
  std::fprintf(stderr, "\r\x1b[K");
  std::fflush(stderr);
  progressShown_ = false;
}

CBoxAnswer CTerminalHooks::MessageBox(const CDString& text, CBoxButtons buttons, CBoxIcon icon) {
  ClearProgress();
  std::fprintf(stderr, "kelpra-cli: %s\n", platform::Cp932ToUtf8(text.view()).c_str());
  return CUiHooks::MessageBox(text, buttons, icon);
}

void CTerminalHooks::PathError(std::string_view path, std::string_view reason) {
  ClearProgress();
  std::string line = "kelpra-cli: ";
  line.append(path).append(": ").append(reason) += '\n';
  std::fputs(line.c_str(), stderr);
  ++errorCount_;
}

bool CTerminalHooks::PumpOneEvent() {
  if (interrupted) {
    interrupted = 0;
    // Stays set, so Interrupted() still answers true once the signal flag is reset.
    interrupted_ = true;
    SetDiveRunning(false);
  }
  return true;
}

void CTerminalHooks::EntriesSettled() {
  if (onSettled_) onSettled_();
}

// Also true for a signal that no pump has taken yet.
bool CTerminalHooks::Interrupted() const { return interrupted_ || interrupted; }
