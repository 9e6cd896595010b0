#include "kelpra/index/sources/source_dive.h"

#include <algorithm>
#include <ctime>
#include <tuple>
#include <unordered_set>
#include <utility>

#include "kelpra/common/dfile.h"
#include "kelpra/dive/archive_kinds.h"
#include "kelpra/index/index_database.h"
#include "kelpra/index/index_reading.h"
#include "kelpra/index/index_schema.h"
#include "platform/fs.h"

namespace kindex {
namespace {

// Documents asked of the servers at once: one exchange brings them all.
constexpr Xapian::doccount kFetchBatch = 256;

std::string LocalTime(int64_t seconds) {
  auto at = static_cast<time_t>(seconds);
  struct tm local {};
  char text[32] = "?";
  if (localtime_r(&at, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string_view FolderOf(std::string_view path) { return path.substr(0, path.rfind('/') + 1); }

}  // namespace

struct CSourceDive::Source {
  CIndexSource spec;
  Xapian::Database database;
  bool answering = false;
};

struct CSourceDive::Candidate {
  std::string shown;  // the found file as the source names it
  std::string chain;
  size_t source = 0;
  Xapian::docid order = 0;
  platform::FindData found;
  std::shared_ptr<const CStoredText> stored;  // expanded when the dive reaches it
};

CSourceDive::CSourceDive(CSourceDiveSetup setup) : setup_(std::move(setup)), types_(setup_.fileTypes) {}
CSourceDive::~CSourceDive() = default;

int CSourceDive::Answered() const {
  return static_cast<int>(std::count_if(sources_.begin(), sources_.end(), [](const Source& s) { return s.answering; }));
}

bool CSourceDive::Next(CStoredFile& file, const SayFn& say) {
  if (!searched_) {
    Open(say);
    searched_ = true;
    FindCandidates(say);
    std::sort(candidates_.begin(), candidates_.end(), [](const Candidate& a, const Candidate& b) {
      std::string_view folderA = FolderOf(a.shown), folderB = FolderOf(b.shown);
      return std::tie(folderA, a.shown, a.source, a.order) < std::tie(folderB, b.shown, b.source, b.order);
    });
  }
  if (next_ >= candidates_.size()) return false;
  Candidate& candidate = candidates_[next_++];
  file.path = std::move(candidate.shown);
  file.chain = std::move(candidate.chain);
  file.found = std::move(candidate.found);
  file.stored = std::move(candidate.stored);
  return true;
}

void CSourceDive::Open(const SayFn& say) {
  if (std::exchange(opened_, true)) return;
  for (const CIndexSource& spec : setup_.sources) {
    Source& source = sources_.emplace_back();
    source.spec = spec;
    try {
      source.database = OpenIndexSource(spec, setup_.timeoutMs);
      source.answering = true;
      SayRefreshed(source, say);
    } catch (const Xapian::Error& error) {
      Drop(source, "does not answer: " + error.get_description(), say);
    }
  }
}

void CSourceDive::SayRefreshed(Source& source, const SayFn& say) {
  std::vector<CTreeRecord> trees = CIndexDatabase(source.database).Trees();
  if (trees.empty()) say(source.spec.name, "holds no indexed folder", false);
  for (const CTreeRecord& tree : trees)
    say(source.spec.name,
        source.spec.PathPrefix() + tree.path + " refreshed " + LocalTime(tree.refreshed) + ", " +
            std::to_string(tree.files) + " files",
        false);
}

void CSourceDive::Drop(Source& source, const std::string& why, const SayFn& say) {
  source.answering = false;
  say(source.spec.name, why + ": searched without it", true);
}

Xapian::Database CSourceDive::Sharded() {
  Xapian::Database sharded;
  shards_.clear();
  for (size_t i = 0; i < sources_.size(); ++i) {
    if (!sources_[i].answering) continue;
    sharded.add_database(sources_[i].database);
    shards_.push_back(i);
  }
  return sharded;
}

void CSourceDive::FindCandidates(const SayFn& say) {
  // Each failed attempt drops at least one source.
  for (size_t attempt = 0; attempt <= sources_.size(); ++attempt) {
    Xapian::Database sharded = Sharded();
    if (shards_.empty()) return;
    candidates_.clear();
    try {
      Xapian::Enquire enquire(sharded);
      enquire.set_query(AskedQuery(setup_.query));
      enquire.set_weighting_scheme(Xapian::BoolWeight());
      enquire.set_docid_order(Xapian::Enquire::ASCENDING);
      Xapian::MSet matches = enquire.get_mset(0, sharded.get_doccount());
      std::unordered_set<Xapian::docid> unstored = UnstoredDocuments(sharded);
      for (Xapian::doccount first = 0; first < matches.size(); first += kFetchBatch) {
        Xapian::doccount end = std::min<Xapian::doccount>(first + kFetchBatch, matches.size());
        try {
          matches.fetch(matches[first], end == matches.size() ? matches.end() : matches[end]);
        } catch (const Xapian::Error&) {
          // Each document is asked for again below, where a silent source is named.
        }
        for (Xapian::doccount i = first; i < end; ++i) {
          Xapian::MSetIterator match = matches[i];
          size_t shard = (*match - 1) % shards_.size();
          Source& source = sources_[shards_[shard]];
          if (!source.answering) continue;
          try {
            TakeDocument(shards_[shard], match.get_document(), unstored.count(*match) != 0, say);
          } catch (const Xapian::Error& error) {
            Drop(source, "stopped answering: " + error.get_description(), say);
          }
        }
      }
      return;
    } catch (const Xapian::Error& error) {
      if (!DropSilentSources(say)) {
        say("index", error.get_description(), true);
        return;
      }
    }
  }
}

bool CSourceDive::DropSilentSources(const SayFn& say) {
  // A query broken off leaves every connection midway through an exchange,
  // which its server then ends: each source is asked anew on a connection
  // of its own, and the ones that do not answer are dropped.
  bool dropped = false;
  for (size_t index : shards_) {
    Source& source = sources_[index];
    try {
      source.database = OpenIndexSource(source.spec, setup_.timeoutMs);
    } catch (const Xapian::Error& silent) {
      Drop(source, "stopped answering: " + silent.get_description(), say);
      dropped = true;
    }
  }
  return dropped;
}

bool CSourceDive::Wanted(const std::string& shown, const std::string& chain) const {
  if (!setup_.areas.empty()) {
    bool inside = std::any_of(setup_.areas.begin(), setup_.areas.end(), [&](const std::string& area) {
      return shown.starts_with(area) &&
             (shown.size() == area.size() || area.back() == '/' || shown[area.size()] == '/');
    });
    if (!inside) return false;
  }
  if (types_.Count() == 0) return false;
  // With archives on, a dive reads every archive whatever the types say,
  // and the members the types name.
  if (chain.empty()) return types_.Find(shown) != 0 || (setup_.archives && IsArchiveExtension(CDFile(shown).Extension()));
  if (!setup_.archives) return false;
  return types_.Find(chain.substr(chain.rfind('>') + 1)) != 0;
}

std::unordered_set<Xapian::docid> CSourceDive::UnstoredDocuments(const Xapian::Database& sharded) {
  Xapian::Enquire enquire(sharded);
  enquire.set_query(Xapian::Query(std::string(kAlwaysCandidate)));
  enquire.set_weighting_scheme(Xapian::BoolWeight());
  Xapian::MSet matches = enquire.get_mset(0, sharded.get_doccount());
  std::unordered_set<Xapian::docid> unstored;
  for (auto it = matches.begin(); it != matches.end(); ++it) unstored.insert(*it);
  return unstored;
}

void CSourceDive::TakeDocument(size_t index, const Xapian::Document& document, bool unstored, const SayFn& say) {
  const Source& source = sources_[index];
  Candidate candidate;
  candidate.shown = source.spec.PathPrefix() + document.get_value(kSlotFoundFile);
  candidate.chain = document.get_value(kSlotChain);
  if (!Wanted(candidate.shown, candidate.chain)) return;
  candidate.stored = StoredTextOf(document);
  if (!candidate.stored) {
    // A found archive's own document keeps no text, only its members do;
    // a text the server could not read whole, or too long to index, is
    // named, as a plain dive there would name it.
    if (unstored)
      say(candidate.chain.empty() ? candidate.shown : std::string(FolderOf(candidate.shown)) + candidate.chain,
          "its text is not in the server's index (the server could not read it whole, or it is too long)", true);
    return;
  }
  candidate.source = index;
  candidate.order = document.get_docid();
  CFileStamp stamp;
  std::string stampedPath;
  if (candidate.chain.empty() && DecodeStamp(document.get_value(kSlotStamp), stamp, stampedPath)) {
    candidate.found.writeTime = platform::ToLocalSeconds(static_cast<std::time_t>(stamp.mtime / 1000000000));
    candidate.found.sizeHigh = static_cast<uint32_t>(static_cast<uint64_t>(stamp.size) >> 32);
    candidate.found.sizeLow = static_cast<uint32_t>(stamp.size);
    candidate.found.attributes = platform::kAttrArchive;
  }
  candidate.found.name = candidate.shown.substr(candidate.shown.rfind('/') + 1);
  candidates_.push_back(std::move(candidate));
}

}  // namespace kindex
