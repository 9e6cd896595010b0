// The three-valued logic of keyword expressions: 0 not found, 1 found,
// 2 unknown; -1 marks an error.
#pragma once

namespace tri {

inline constexpr int kFalse = 0;
inline constexpr int kTrue = 1;
inline constexpr int kUnknown = 2;
inline constexpr int kError = -1;

constexpr int And(int a, int b) {
  if (a == kFalse || b == kFalse) return kFalse;
  return a == kUnknown || b == kUnknown ? kUnknown : kTrue;
}
constexpr int Or(int a, int b) {
  if (a == kTrue || b == kTrue) return kTrue;
  return a == kUnknown || b == kUnknown ? kUnknown : kFalse;
}
constexpr int Not(int a) { return a == kUnknown ? kUnknown : 1 - a; }
constexpr int Xor(int a, int b) { return a == kUnknown || b == kUnknown ? kUnknown : a ^ b; }

}  // namespace tri
