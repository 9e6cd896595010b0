/*
 * Keeps one constant row for each plug-in kind and returns it by reference, valid for the
 * program's whole run.
 */
#include "kelpra/plugins/plugin_table.h"

#include <array>

const CPluginRow& PluginRow(int kind) {
  static const std::array<CPluginRow, kPluginKindCount> kRows = {{
      {"libunlha32.so", "Unlha", 127, "e -p -a1 -r0 -m1 -n1 -f1 -s1 -jn1 -gd0 \"-w1"},
      {"libunzip32.so", "UnZip", 97, "-qq --i"},
      {"libunarj32j.so", "Unarj", 10, "e -i -y -p"},
      {"libtar32.so", "Tar", 53, "--display-dialog=0 --check-all-path=1 -xfRo"},
      {"libcab32.so", "Cab", 84, "-x -i -o"},
      {"libunrar32.so", "Rar", 5, "-x -o -s"},
      {"libtozuri.so", "cc", 6, "t -s -f"},
      {"", "", 0, ""},
  }};
  // The position in the table is the kind, and kind is not range-checked: callers must pass 0-7.
  return kRows[static_cast<size_t>(kind)];
}
