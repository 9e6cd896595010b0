/*
 * Turns the bytes of a PDF into text with page markers. Convert checks the header, reads the
 * cross-reference data, installs a decryptor when the trailer calls for one, and passes the
 * document to WritePages once its catalog loads. If the first reading gives no catalog, it
 * rebuilds the cross-reference data and tries once more. The output is held to a limit of one and
 * a half times the input size.
 */
#include "voranaocx/pdf/pdf_reader.h"

#include <cstdio>
#include <cstring>
#include <optional>

#include "voranaocx/engine/message_pump.h"
#include "voranaocx/pdf/form_cache.h"
#include "voranaocx/pdf/page_tree.h"
#include "voranaocx/pdf/pdf_security.h"
#include "voranaocx/pdf/xref_reader.h"

namespace voranaocx::pdf {

namespace {
constexpr size_t kMacBinaryHeader = 128;

// The /Pages reference of the catalog, or 0.
uint32_t PagesOf(Document& document) {
  PdfObject* root = document.Load(document.TrailerRecord().root);
  const Value* pages = root ? root->value.Get("Pages") : nullptr;
  return pages && pages->Is(Value::Kind::kRef) ? pages->ref : 0;
}

void WritePages(Document& document, const CPdfReader::Options& options, std::string& out, size_t limit) {
  FontCache fonts(document);
  FormCache forms(document, fonts);
  const std::vector<PageNode> nodes = WalkPageTree(document, PagesOf(document), fonts);
  // Counts only nodes with contents, the same condition that advances handled, so two such nodes
  // are marked 1/2 and 2/2.
  size_t total = 0;
  for (const PageNode& node : nodes) total += node.contents.empty() ? 0 : 1;
  CPdfTextExtractor extractor(options.spaceThreshold, &forms, options.ruby);
  // Gives the scope a valid, empty table until a node brings fonts of its own.
  static const FontTable kNoFonts;
  ResourceScope scope{&kNoFonts, nullptr};
  size_t handled = 0;
  for (const PageNode& node : nodes) {
    extractor.Reset();
    // A node without fonts keeps the previous node's, which stands in for
    // inherited resources; the same goes for the rest of its resources.
    if (!node.fonts.empty()) scope.fonts = &node.fonts;
    if (node.resources) scope.resources = node.resources;
    for (uint32_t number : node.contents) {
      PdfObject* content = document.Load(number);
      // A content stream shared by several nodes is written only the first time.
      if (!content || !content->isStream || content->processed) continue;
      content->processed = true;
      PumpMessages();
      extractor.Extract(document.StreamData(*content), scope, out, limit);
      document.Release(*content);
      if (out.size() >= limit) return;
    }
    if (!node.contents.empty()) ++handled;
    if (handled > 0) {
      char marker[64];
      std::snprintf(marker, sizeof marker, "\n--%zu/%zu--\n", handled, total);
      // out is still shorter than limit here, so the subtraction cannot wrap; a marker that does
      // not fit is cut.
      out.append(marker, std::min(std::strlen(marker), limit - out.size()));
      if (out.size() >= limit) return;
    }
  }
}
}  // namespace

std::string CPdfReader::Convert(std::string bytes) const {
  if (bytes.size() <= 4) return {};
  if (bytes.compare(0, 4, "%PDF") != 0) {
    // A Macintosh binary header of 128 bytes may come first.
    if (bytes.size() <= kMacBinaryHeader + 4 || bytes.compare(kMacBinaryHeader, 4, "%PDF") != 0) return {};
    bytes.erase(0, kMacBinaryHeader);
  }
  // Taken before the move below empties bytes. An input of 1000 bytes allows 1500 bytes of text.
  const size_t limit = bytes.size() + bytes.size() / 2;
  Document document(std::move(bytes));
  const XrefStatus status = ReadCrossReference(document, FindStartXref(document.Bytes()));
  // Lives outside the loop because the document is given a pointer to it that must hold while
  // pages are written.
  std::optional<CPdfSecurity> security;
  // The sections as read first; when they give no catalog, the file is scanned for its objects.
  for (int attempt = 0; attempt < 2; ++attempt) {
    // A failed first reading goes straight to the rebuild.
    if (attempt == 0 && status != XrefStatus::kRead) continue;
    if (attempt == 1) {
      if (!RebuildCrossReference(document)) return status == XrefStatus::kBrokenStream ? "error." : "";
    }
    const Trailer& trailer = document.TrailerRecord();
    if (trailer.encrypted) {
      // The encryption dictionary is loaded without a decryptor. On a second attempt this also
      // drops the pointer to the object that emplace is about to destroy.
      document.SetDecryptor(nullptr);
      PdfObject* dict = trailer.encrypt ? document.Load(trailer.encrypt) : nullptr;
      security.emplace(options_.rc4Library.empty() ? Rc4Library::DefaultPath() : options_.rc4Library);
      if (!dict || !security->Authenticate(document, dict->value, trailer.id[0])) return "encrypted.";
      document.SetDecryptor(&*security);
    }
    // Has to follow SetDecryptor, since object streams are themselves encrypted in a protected
    // file, and to precede RootLoads, since the catalog may be inside one.
    if (attempt == 1) AddObjectStreamMembers(document);
    if (!RootLoads(document)) continue;
    std::string out;
    WritePages(document, options_, out, limit);
    return out;
  }
  return {};
}

}  // namespace voranaocx::pdf
