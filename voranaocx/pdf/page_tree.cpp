/*
 * Flattens the tree of page objects into a list, recursing through /Kids and giving each node its
 * own fonts, resources and content object numbers; nothing is inherited from a parent here. The
 * walker gets the fonts of each resource dictionary from the font cache, which builds them through
 * the document. The nodes hold bare pointers to fonts owned by the cache and dictionaries owned by
 * the document, so both must outlive the list.
 */
#include "voranaocx/pdf/page_tree.h"

#include <set>

#include "voranaocx/engine/message_pump.h"

namespace voranaocx::pdf {

FontTable FontCache::FontsOf(const Value& resources) {
  FontTable table;
  const Value* fonts = document_.Resolve(resources.Get("Font"));
  if (!fonts || !fonts->Is(Value::Kind::kDict)) return table;
  for (const auto& [name, entry] : fonts->keys)
    if (const CPdfFont* font = Font(entry)) table.emplace_back(name, font);
  return table;
}

const CPdfFont* FontCache::Font(const Value& entry) {
  if (entry.Is(Value::Kind::kRef)) {
    auto found = byObject_.find(entry.ref);
    if (found != byObject_.end()) return found->second.get();
  }
  const Value* dict = document_.Resolve(&entry);
  if (!dict || !dict->Is(Value::Kind::kDict)) return nullptr;
  std::shared_ptr<const ToUnicodeMap> map;
  const Value* toUnicode = dict->Get("ToUnicode");
  if (toUnicode && toUnicode->Is(Value::Kind::kRef)) {
    // If the stream cannot be loaded the slot stays null: this font gets no map, and the next font
    // naming the stream tries again.
    auto& slot = maps_[toUnicode->ref];
    if (!slot) {
      PdfObject* stream = document_.Load(toUnicode->ref);
      if (stream && stream->isStream) slot = std::make_shared<ToUnicodeMap>(document_.StreamData(*stream));
    }
    map = slot;
  }
  auto font = std::make_unique<CPdfFont>(document_, *dict, std::move(map));
  const CPdfFont* result = font.get();
  // Only a referenced font has a number to be found by again. One written directly in the
  // dictionary is built anew at each call, and inline_ just owns it.
  if (entry.Is(Value::Kind::kRef)) byObject_[entry.ref] = std::move(font);
  else inline_.push_back(std::move(font));
  return result;
}

namespace {

class Walker {
 public:
  Walker(Document& document, FontCache& fonts) : document_(document), fonts_(fonts) {}

  void Walk(uint32_t number, int depth) {
    // A tree of very many pages takes long to walk: a stopped host need not wait.
    StopIfAsked();
    // Depth is tested first, so a node refused for it is not marked visited and can still be
    // reached by a shorter path. The root has depth 0: nodes at depth 64 are read, those at 65 are
    // not.
    if (depth > kMaxPageTreeDepth || !visited_.insert(number).second) return;
    PdfObject* object = document_.Load(number);
    if (!object || !object->value.Is(Value::Kind::kDict)) return;
    // Walking the kids appends to nodes_ and may move its elements, so the node is reached by
    // index and no reference is held across the recursion.
    const size_t index = nodes_.size();
    nodes_.emplace_back();
    for (const auto& [key, value] : object->value.keys) {
      if (key == "Kids") {
        const Value* kids = document_.Resolve(&value);
        if (!kids || !kids->Is(Value::Kind::kArray)) continue;
        for (const Value& kid : kids->items)
          if (kid.Is(Value::Kind::kRef)) Walk(kid.ref, depth + 1);
      } else if (key == "Resources") {
        const Value* resources = document_.Resolve(&value);
        if (!resources || !resources->Is(Value::Kind::kDict)) continue;
        nodes_[index].resources = resources;
        nodes_[index].fonts = fonts_.FontsOf(*resources);
      } else if (key == "Contents" || key == "Annots") {
        AddContents(value, nodes_[index]);
      }
    }
  }

  std::vector<PageNode> Take() { return std::move(nodes_); }

 private:
  // A reference to a stream, a reference to an array of references, or an array of references.
  void AddContents(const Value& value, PageNode& node) {
    const Value* target = &value;
    if (value.Is(Value::Kind::kRef)) {
      PdfObject* object = document_.Load(value.ref);
      if (!object) return;
      if (!object->value.Is(Value::Kind::kArray)) {
        node.contents.push_back(value.ref);
        return;
      }
      target = &object->value;
    }
    if (!target->Is(Value::Kind::kArray)) return;
    for (const Value& item : target->items)
      if (item.Is(Value::Kind::kRef)) node.contents.push_back(item.ref);
  }

  Document& document_;
  FontCache& fonts_;
  std::set<uint32_t> visited_;
  std::vector<PageNode> nodes_;
};

}  // namespace

std::vector<PageNode> WalkPageTree(Document& document, uint32_t pages, FontCache& fonts) {
  Walker walker(document, fonts);
  walker.Walk(pages, 0);
  return walker.Take();
}

}  // namespace voranaocx::pdf
