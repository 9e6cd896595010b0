// Separator lists: file types (';'-separated wildcard patterns), folder lists
// and archive chains ('>'-separated links).
#pragma once

#include <string>
#include <string_view>
#include <vector>

class CDFileSpec_Base {
 public:
  explicit CDFileSpec_Base(char separator = ';', std::string_view text = {});
  virtual ~CDFileSpec_Base() = default;

  const std::string& Text() const { return text_; }
  void SetText(std::string_view text);
  bool IsEmpty() const { return text_.empty(); }

  // Appends element unless Find already knows it.
  virtual void Add(std::string_view element);
  // Non-zero when some element equals text lower-cased.
  virtual int Find(std::string_view text) const;
  virtual std::string GetAt(int index) const;
  virtual int Count() const;

  // Adds every element of a ';' list in order.
  void AddAll(std::string_view list);
  void InsertAt(int index, std::string_view element);

 protected:
  const std::vector<std::string>& Elements() const { return elements_; }

 private:
  void Split();

  char separator_;
  std::string text_;
  std::vector<std::string> elements_;  // the non-empty pieces of text_
};

// File types. Find is the wildcard match of a file name's name part,
// ASCII letters in either case: 0 no element matches, 1 an element other than "*.*" and "*"
// matches, 2 the matching element is "*.*" or "*". The first match decides.
class CDFileSpec : public CDFileSpec_Base {
 public:
  explicit CDFileSpec(std::string_view text = {}, char separator = ';') : CDFileSpec_Base(separator, text) {}
  int Find(std::string_view name) const override;
  // The same for a bare file name.
  int FindBareName(std::string_view name) const;
};

// A folder list: folders are stored without a trailing separator (except the
// root) and handed out with one.
class CDPathSpec : public CDFileSpec_Base {
 public:
  explicit CDPathSpec(std::string_view text = {}) : CDFileSpec_Base(';') { AddAll(text); }
  void Add(std::string_view element) override;
  // Folders compare as written: this file system tells case apart.
  int Find(std::string_view text) const override;
  std::string GetAt(int index) const override;
};

// An archive chain. While Ctrl is not held, ';' also ends a link.
class CDFileCollect : public CDFileSpec {
 public:
  explicit CDFileCollect(std::string_view text = {}) : CDFileSpec(text, '>') {}
  std::string GetAt(int index) const override;
  int Count() const override;

 private:
  std::vector<std::string_view> Links() const;
};

// ASCII lower case of a file name; other bytes stay.
std::string LowerName(std::string_view name);
