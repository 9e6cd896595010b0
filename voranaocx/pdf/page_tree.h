// The page tree as a list of nodes in the order they are met, parents before
// their children, each with its fonts and the objects of its content.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "voranaocx/pdf/pdf_document.h"
#include "voranaocx/pdf/pdf_text_extractor.h"

namespace voranaocx::pdf {

struct PageNode {
  FontTable fonts;
  const Value* resources = nullptr;  // the node's resource dictionary, if it has one
  std::vector<uint32_t> contents;  // object numbers of content streams (and annotations)
};

// Builds each font once per font object, and each ToUnicode map once per stream.
class FontCache {
 public:
  explicit FontCache(Document& document) : document_(document) {}
  // The fonts of a resource dictionary's /Font entry.
  FontTable FontsOf(const Value& resources);

 private:
  const CPdfFont* Font(const Value& entry);

  Document& document_;
  std::map<uint32_t, std::unique_ptr<CPdfFont>> byObject_;
  std::vector<std::unique_ptr<CPdfFont>> inline_;
  std::map<uint32_t, std::shared_ptr<const ToUnicodeMap>> maps_;
};

// Walks the tree from the /Pages object. A node is listed once however often
// it is referred to, and nesting deeper than kMaxDepth is not followed.
std::vector<PageNode> WalkPageTree(Document& document, uint32_t pages, FontCache& fonts);
constexpr int kMaxPageTreeDepth = 64;

}  // namespace voranaocx::pdf
