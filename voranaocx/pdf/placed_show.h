// A show as the page places it: its text and where it starts and ends, in
// device space.
#pragma once

#include <string>

namespace voranaocx::pdf {

struct Vector2 {
  double x = 0, y = 0;
};

inline double Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
inline Vector2 Minus(Vector2 a, Vector2 b) { return {a.x - b.x, a.y - b.y}; }

struct PlacedShow {
  std::string text;  // Shift_JIS
  Vector2 start, end;
  double size = 0;      // the font's height on the page
  Vector2 along{1, 0};  // the writing direction, unit length
  Vector2 up{0, 1};     // the side readings are set on, unit length
};

}  // namespace voranaocx::pdf
