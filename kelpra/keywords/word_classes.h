// Word classes for the whole-word test: letters, digits and '_' (class 0),
// other single bytes (class 1), and bytes from 0x80 on, which are Japanese
// text (class 2) in a Japanese method and word bytes in an English one.
#pragma once

#include <array>
#include <cstdint>

class CWordClasses {
 public:
  static constexpr uint8_t kWord = 0;
  static constexpr uint8_t kSymbol = 1;
  static constexpr uint8_t kJapanese = 2;

  explicit CWordClasses(bool japanese = true);

  uint8_t ClassOf(unsigned char b) const { return classes_[b]; }
  // Whether two neighbouring bytes belong to one word: the same class, or a
  // '_' beside a symbol.
  bool Continue(unsigned char right, unsigned char left) const {
    uint8_t r = classes_[right], l = classes_[left];
    return r == l || (right == '_' && l == kSymbol) || (left == '_' && r == kSymbol);
  }

 private:
  std::array<uint8_t, 256> classes_;
};
