#include "voranaocx/pdf/form_cache.h"

#include <algorithm>

namespace voranaocx::pdf {

namespace {
// A /Matrix of six numbers, or the identity.
Matrix MatrixOf(const Value* value) {
  if (!value || !value->Is(Value::Kind::kArray) || value->items.size() != 6) return Matrix();
  double n[6];
  for (size_t k = 0; k < 6; ++k) {
    if (!value->items[k].Is(Value::Kind::kNumber)) return Matrix();
    n[k] = value->items[k].number;
  }
  return Matrix{n[0], n[1], n[2], n[3], n[4], n[5]};
}
}  // namespace

FormCache::FormCache(Document& document, FontCache& fonts)
    : document_(document),
      fonts_(fonts),
      drawBytesLeft_(std::max(kMinDrawBytes, document.Bytes().size() * kDrawBytesPerFileByte)) {}

std::optional<Form> FormCache::Find(const ResourceScope& scope, std::string_view name) {
  if (!scope.resources) return std::nullopt;
  const Value* xobjects = document_.Resolve(scope.resources->Get("XObject"));
  const Value* entry = xobjects && xobjects->Is(Value::Kind::kDict) ? xobjects->Get(name) : nullptr;
  // An XObject is a stream, so always a reference.
  if (!entry || !entry->Is(Value::Kind::kRef)) return std::nullopt;
  const Record& record = RecordOf(entry->ref);
  if (!record.isForm) return std::nullopt;
  Form form{entry->ref, record.matrix, scope};
  // A form without resources of its own uses its drawer's; one without
  // fonts keeps its drawer's fonts, as a page node does.
  if (record.resources) form.scope.resources = record.resources;
  if (!record.fonts.empty()) form.scope.fonts = &record.fonts;
  return form;
}

const FormCache::Record& FormCache::RecordOf(uint32_t number) {
  auto [it, added] = records_.try_emplace(number);
  Record& record = it->second;
  if (!added) return record;
  PdfObject* object = document_.Load(number);
  const Value* subtype = object && object->isStream ? document_.Resolve(object->value.Get("Subtype")) : nullptr;
  if (!subtype || !subtype->IsName("Form")) return record;
  record.isForm = true;
  record.matrix = MatrixOf(document_.Resolve(object->value.Get("Matrix")));
  const Value* resources = document_.Resolve(object->value.Get("Resources"));
  if (resources && resources->Is(Value::Kind::kDict)) {
    record.resources = resources;
    record.fonts = fonts_.FontsOf(*resources);
  }
  return record;
}

std::string_view FormCache::Content(const Form& form) {
  PdfObject* object = document_.Load(form.number);
  // A page's content stream is read as page content only: its data may be
  // in use by the page being read.
  if (!object || object->processed) return {};
  const std::string& data = document_.StreamData(*object);
  const size_t cost = data.size() + kDrawCost;
  if (cost > drawBytesLeft_) {
    drawBytesLeft_ = 0;
    return {};
  }
  drawBytesLeft_ -= cost;
  Record& record = records_[form.number];
  if (!record.kept && keptBytes_ + data.size() <= kMaxKeptBytes) {
    record.kept = true;
    keptBytes_ += data.size();
  }
  return data;
}

void FormCache::Done(const Form& form) {
  PdfObject* object = document_.Load(form.number);
  if (object && !object->processed && !records_[form.number].kept) document_.Release(*object);
}

}  // namespace voranaocx::pdf
