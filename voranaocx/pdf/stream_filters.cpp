/*
 * Decodes stream data held in memory into strings. Inflate and DecodeAscii85 append to the
 * caller's string and leave what they wrote there even when they stop early, while
 * UndoPngPredictor returns a new string. The functions share no state, so a caller can chain them
 * by passing one's output to the next.
 */
#include "voranaocx/pdf/stream_filters.h"

#include <zlib.h>

#include <algorithm>
#include <cstdlib>
#include <string>

#include "voranaocx/engine/conversion_notice.h"

namespace voranaocx::pdf {

namespace {
constexpr size_t kInflateStep = 32000;

// zlib leaves msg null for some errors, hence the substitute text.
void Report(const char* where, const z_stream& z) {
  ReportConversionProblem(std::string(where) + ": " + (z.msg ? z.msg : "???"));
}
}  // namespace

bool Inflate(std::string_view in, std::string& out, size_t limit) {
  z_stream z{};
  if (inflateInit(&z) != Z_OK) {
    Report("inflateInit", z);
    return false;
  }
  // Bytes already in out are not counted against limit.
  const size_t start = out.size();
  z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data()));
  int rc = Z_OK;
  size_t fed = 0;
  while (rc == Z_OK && out.size() - start < limit) {
    if (z.avail_in == 0) {
      // zlib counts in 32 bits: feed large inputs in pieces.
      const size_t piece = std::min<size_t>(in.size() - fed, 1u << 30);
      if (piece == 0) break;
      z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(in.data() + fed));
      z.avail_in = static_cast<uInt>(piece);
      fed += piece;
    }
    // The last step shrinks to what limit leaves: with a limit of 40000 the rooms are 32000 and
    // then 8000.
    const size_t room = std::min(kInflateStep, limit - (out.size() - start));
    const size_t before = out.size();
    out.resize(before + room);
    z.next_out = reinterpret_cast<Bytef*>(out.data() + before);
    z.avail_out = static_cast<uInt>(room);
    rc = inflate(&z, Z_NO_FLUSH);
    // Cuts off the part of the room that inflate did not fill, so out holds only real output.
    out.resize(before + room - z.avail_out);
    // Running out of input is no error while more pieces are waiting; the next round feeds one.
    if (rc == Z_BUF_ERROR && z.avail_in == 0 && fed < in.size()) rc = Z_OK;
  }
  if (rc != Z_OK && rc != Z_STREAM_END) Report("inflate", z);
  if (inflateEnd(&z) != Z_OK) Report("inflateEnd", z);
  // A complete stream that inflates to nothing still counts as success.
  return out.size() > start || rc == Z_STREAM_END;
}

bool DecodeAscii85(std::string_view in, std::string& out) {
  uint32_t group = 0;
  int count = 0;
  for (size_t i = 0; i < in.size(); ++i) {
    auto c = static_cast<unsigned char>(in[i]);
    if (c == '~') break;
    // The short form for four zero bytes is valid only between groups; inside one, 'z' fails the
    // range check below.
    if (c == 'z' && count == 0) {
      out.append(4, '\0');
      continue;
    }
    if (c == ' ' || c == '\n' || c == '\r' || c == '\t' || c == '\f' || c == '\0') continue;
    if (c < '!' || c > 'u') return false;
    group = group * 85 + (c - '!');
    if (++count == 5) {
      for (int k = 3; k >= 0; --k) out += static_cast<char>(group >> (8 * k));
      group = 0;
      count = 0;
    }
  }
  // For example, "5l" has the digits 20 and 75; padded with three 84s the group's top byte is
  // 0x41, so one byte, "A", comes out. A single leftover character gives nothing.
  if (count > 1) {
    // A final partial group is padded with 'u' and gives count - 1 bytes.
    for (int k = count; k < 5; ++k) group = group * 85 + 84;
    for (int k = 0; k < count - 1; ++k) out += static_cast<char>(group >> (8 * (3 - k)));
  }
  return true;
}

std::string UndoPngPredictor(std::string_view in, size_t columns) {
  std::string out;
  if (columns == 0) return out;
  const size_t rowIn = columns + 1;
  // Rounds down, so an incomplete last row is dropped: 20 bytes with 5 columns make 3 rows.
  const size_t rows = in.size() / rowIn;
  out.assign(rows * columns, '\0');
  const std::string zeros(columns, '\0');
  for (size_t r = 0; r < rows; ++r) {
    const auto* src = reinterpret_cast<const unsigned char*>(in.data() + r * rowIn);
    auto* dst = reinterpret_cast<unsigned char*>(out.data() + r * columns);
    // Prediction uses the rebuilt row above, not the filtered input, so rows must be done in
    // order; the first row has zeros above it.
    const auto* up = reinterpret_cast<const unsigned char*>(r == 0 ? zeros.data() : out.data() + (r - 1) * columns);
    const unsigned char filter = src[0];
    for (size_t k = 0; k < columns; ++k) {
      const int left = k > 0 ? dst[k - 1] : 0;
      const int above = up[k];
      const int corner = k > 0 ? up[k - 1] : 0;
      int predicted = 0;
      switch (filter) {
        case 0: predicted = 0; break;
        case 1: predicted = left; break;
        case 2: predicted = above; break;
        case 3: predicted = (left + above) / 2; break;
        case 4: {
          // Picks the neighbour closest to p, ties going to left, then above: left 10, above 20
          // and corner 12 give p = 18 and distances 8, 2 and 6, so above is taken.
          const int p = left + above - corner;
          const int pa = std::abs(p - left), pb = std::abs(p - above), pc = std::abs(p - corner);
          predicted = pa <= pb && pa <= pc ? left : pb <= pc ? above : corner;
          break;
        }
        default: continue;  // an unknown filter byte leaves the row as zero bytes
      }
      // The sum wraps at 256: 250 + 10 is stored as 4.
      dst[k] = static_cast<unsigned char>(src[1 + k] + predicted);
    }
  }
  return out;
}

}  // namespace voranaocx::pdf
