// The bytes a gzip file holds, as gzip -dc gives them: member after member,
// each checked against its CRC and length, and every byte that could be
// decoded handed out before damage is told.
#pragma once

#include <string>
#include <vector>

#include <zlib.h>

#include "archivers/member_reader.h"

namespace archivers {

class GzipStream {
 public:
  // source gives the compressed bytes from the first member's header on.
  explicit GzipStream(StreamSource source);
  ~GzipStream();
  GzipStream(const GzipStream&) = delete;
  GzipStream& operator=(const GzipStream&) = delete;

  // Bytes placed, 0 at the end of the last member, -1 once damaged.
  long Read(void* buffer, size_t size);
  bool Damaged() const { return state_ == State::kDamaged; }
  // Why the stream is damaged; empty while it is not.
  const std::string& Damage() const { return damage_; }

 private:
  enum class State { kInMember, kEnded, kDamaged };
  void Step();
  void AfterMember();
  bool HaveInput(size_t bytes);
  void Fail(std::string reason);

  StreamSource source_;
  std::vector<Bytef> input_;
  z_stream zlib_{};
  bool initialised_ = false;
  State state_ = State::kInMember;
  bool sourceEnded_ = false;
  bool sourceFailed_ = false;
  std::string damage_;
};

}  // namespace archivers
