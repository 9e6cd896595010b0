// The INI profile accessor: sections of key=value lines, read and written by
// section and key. Sections and keys compare without regard to ASCII case.
// The file is read anew for every call, so every holder sees the latest
// writes (unless a ProfileReadHold lives); writes replace the file whole.
#pragma once

#include <string>
#include <vector>

namespace platform {

// While one lives, the reads of a file after its first reuse that read: a
// burst of reads, such as loading every setting at start, costs one read of
// the file instead of one per key. Writes through a Profile go on to the
// file and into what is held; changes made behind the program show once the
// last hold has gone.
class ProfileReadHold {
 public:
  ProfileReadHold();
  ~ProfileReadHold();
  ProfileReadHold(const ProfileReadHold&) = delete;
  ProfileReadHold& operator=(const ProfileReadHold&) = delete;
};

// While one lives, a file's first write goes to it at once, so that a file
// that cannot be written shows at the first key, and later writes are kept
// with the reads until Flush or the last hold's end writes each file once:
// saving every setting at exit costs one write instead of one per key.
class ProfileWriteHold {
 public:
  ProfileWriteHold();
  ~ProfileWriteHold();
  ProfileWriteHold(const ProfileWriteHold&) = delete;
  ProfileWriteHold& operator=(const ProfileWriteHold&) = delete;
  // Writes what is kept; false when a file could not be written.
  bool Flush();

 private:
  ProfileReadHold reads_;
};

class Profile {
 public:
  // A read string value holds at most this many bytes.
  static constexpr size_t kMaxValue = 1023;

  Profile() = default;
  explicit Profile(std::string path) : path_(std::move(path)) {}

  // Full path = folder + "/" (unless it ends with one) + name, plus "." and
  // the extension when one is given; without a folder, the name alone.
  // Returns whether the path is not empty.
  bool SetFile(const std::string& name, const std::string& folder, const std::string& extension = "");
  const std::string& Path() const { return path_; }

  // A missing key gives the default; a value that is no number gives 0.
  int GetInt(const std::string& section, const std::string& key, int defaultValue) const;
  std::string GetString(const std::string& section, const std::string& key,
                        const std::string& defaultValue = "") const;
  bool WriteInt(const std::string& section, const std::string& key, int value) const;
  bool WriteString(const std::string& section, const std::string& key, const std::string& value) const;

  // base+"0", base+"1", ... up to the first empty or missing value.
  std::vector<std::string> GetList(const std::string& section, const std::string& base) const;
  // Writes the entries from index 0, then an empty value after the last.
  bool WriteList(const std::string& section, const std::string& base, const std::vector<std::string>& items) const;

  bool DeleteSection(const std::string& section) const;
  // The keys of a section in file order.
  std::vector<std::string> Keys(const std::string& section) const;
  bool Exists() const;

 private:
  std::string path_;
};

}  // namespace platform
