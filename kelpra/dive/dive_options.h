// The options a dive reads. The option record of the settings fills them;
// the defaults are the settings' defaults.
#pragma once

#include <cstdint>

struct CDiveOptions {
  int maxLines = 5000;        // iMaxLines: most hit lines a result may hold
  int readSize = 102400;      // iReadSize in bytes
  bool crIsNewLine = true;    // bCRIsNewLine: a lone CR ends a line
  bool noErrorDisplay = true; // fNoErrDsp: errors during a dive go to the log only
  bool sound = true;          // fSound
  bool toTopWindow = true;    // fToTopWin
  bool iconize = false;       // fIcon: minimise the window while diving
  int extractedFate = 0;      // optFTRemain: 0 delete, 1 delete unless hit, other keep
  int positionDisplay = 1;    // OptDispNum: 1 line number, 2 byte position
  bool showFolders = true;    // fDir
  // A document is converted whole in memory; a larger one is read as plain
  // text instead, so that its memory stays bounded and its end is searched.
  int64_t documentConvertLimit = int64_t{256} << 20;
  // iWorkers: threads that read, convert and match files ahead of the
  // walk; 0 the cores the process may use, 1 the dive reads on its own.
  int workers = 0;
  // Archive members the workers' window holds in memory: the walk waits
  // for the window to drain below this before it adds another.
  uint64_t windowMemory = uint64_t{16} << 20;

  static constexpr int kLineTextMax = 128;
  // A read size outside these bounds becomes the default.
  static constexpr int kMinReadSize = 1024;
  static constexpr int kMaxReadSize = 512000;
  static constexpr int kDefaultReadSize = 102400;
  static constexpr int kMaxWorkers = 256;
  static int ClampReadSize(int bytes) {
    return bytes < kMinReadSize || bytes > kMaxReadSize ? kDefaultReadSize : bytes;
  }
};
