#include "kelpra/index/sources/source_dive.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <ctime>
#include <iterator>
#include <semaphore>
#include <thread>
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

// The most connections a remote source's documents are fetched on, and
// about what the server's start of one costs (a fork, the database opened).
constexpr size_t kMostConnections = 16;
constexpr double kServerStart = 0.003;

std::string LocalTime(int64_t seconds) {
  auto at = static_cast<time_t>(seconds);
  struct tm local {};
  char text[32] = "?";
  if (localtime_r(&at, &local)) std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &local);
  return text;
}

std::string_view FolderOf(std::string_view path) { return path.substr(0, path.rfind('/') + 1); }

}  // namespace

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
  sources_.resize(setup_.sources.size());
  for (size_t i = 0; i < sources_.size(); ++i) sources_[i].spec = setup_.sources[i];
  // A source reached through a program (ssh) forks it. A child forked while
  // other threads allocate can hang before its exec (a sanitizer's
  // allocator is not reset in the child), so those open first, on this thread.
  for (Source& source : sources_)
    if (StartsAProgram(source)) OpenSource(source);
  // A distant source costs round trips to open: the others are opened at once.
  std::vector<std::thread> threads;
  for (Source& source : sources_)
    if (!StartsAProgram(source)) threads.emplace_back([this, &source] { OpenSource(source); });
  for (std::thread& thread : threads) thread.join();
  for (Source& source : sources_) {
    if (!source.answering) {
      Drop(source, "does not answer: " + source.openError, say);
      continue;
    }
    if (source.trees.empty()) say(source.spec.name, "holds no indexed folder", false);
    for (const CTreeRecord& tree : source.trees)
      say(source.spec.name,
          source.spec.PathPrefix() + tree.path + " refreshed " + LocalTime(tree.refreshed) + ", " +
              std::to_string(tree.files) + " files",
          false);
  }
  // A part of a tree that no source lists paths of would quietly give nothing.
  for (const std::string& area : setup_.areas) {
    bool named = std::any_of(sources_.begin(), sources_.end(), [&](const Source& source) {
      std::string prefix = source.spec.PathPrefix();
      return prefix.empty() ? area.starts_with('/') : area.starts_with(prefix);
    });
    if (!named) say(area, "no index source lists its paths: nothing is searched there", true);
  }
}

void CSourceDive::OpenSource(Source& source) const {
  try {
    source.database = OpenIndexSource(source.spec, setup_.timeoutMs);
    source.trees = CIndexDatabase(source.database).Trees();
    source.answering = true;
  } catch (const Xapian::Error& error) {
    source.openError = error.get_description();
  }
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
  std::vector<Slice> slices;
  // Each failed attempt drops at least one source.
  for (size_t attempt = 0; attempt <= sources_.size(); ++attempt) {
    Xapian::Database sharded = Sharded();
    if (shards_.empty()) return;
    try {
      slices = Matches(sharded);
      break;
    } catch (const Xapian::Error& error) {
      if (!DropSilentSources(say)) {
        say("index", error.get_description(), true);
        return;
      }
    }
  }
  Fetch(slices);
  for (Slice& slice : slices) {
    Source& source = sources_[slice.source];
    if (!slice.error.empty() && source.answering) Drop(source, "stopped answering: " + slice.error, say);
  }
  for (Slice& slice : slices) {
    if (!sources_[slice.source].answering) continue;
    for (const std::string& name : slice.unstoredNames)
      say(name, "its text is not in the server's index (the server could not read it whole, or it is too long)", true);
    std::move(slice.taken.begin(), slice.taken.end(), std::back_inserter(candidates_));
  }
}

std::vector<CSourceDive::Slice> CSourceDive::Matches(const Xapian::Database& sharded) const {
  Xapian::Enquire enquire(sharded);
  enquire.set_query(AskedQuery(setup_.query));
  enquire.set_weighting_scheme(Xapian::BoolWeight());
  // Every match's kept record comes with the answer, as its sort key.
  enquire.set_sort_by_value(kSlotKeptRecord, false);
  // Only a query that takes every document meets the found archives' own
  // documents, which keep no text and are no loss: the texts that are one
  // are asked for apart. Otherwise a document without text matched for
  // being one.
  std::unordered_set<Xapian::docid> unstored;
  if (setup_.query.everything) {
    Xapian::Enquire always(sharded);
    always.set_query(Xapian::Query(std::string(kAlwaysCandidate)));
    always.set_weighting_scheme(Xapian::BoolWeight());
    Xapian::MSet marked = always.get_mset(0, sharded.get_doccount());
    for (auto it = marked.begin(); it != marked.end(); ++it) unstored.insert(*it);
  }
  // A document with its kept record is taken at once. The others (no kept
  // text, or kept by an index made before records were) are fetched, each
  // source's (by its own numbers) in slices, each on a connection of its
  // own: a remote document costs one exchange, and a distant source many at once.
  size_t shardCount = shards_.size();
  std::vector<Slice> answered(shardCount);
  std::vector<std::vector<std::pair<Xapian::docid, bool>>> perShard(shardCount);
  CKeptRecord record;
  // A page of the answer at a time, so that neither a server nor this
  // machine holds the texts of every document of a broad query at once.
  for (Xapian::doccount first = 0;; first += setup_.answerPage) {
    Xapian::MSet matches = enquire.get_mset(first, setup_.answerPage);
    for (auto it = matches.begin(); it != matches.end(); ++it) {
      Xapian::docid combined = *it;
      size_t shard = (combined - 1) % shardCount;
      Xapian::docid own = (combined - 1) / shardCount + 1;
      bool mayBeUnstored = !setup_.query.everything || unstored.count(combined);
      answered[shard].source = shards_[shard];
      if (DecodeKeptRecord(it.get_sort_key(), record))
        Take(answered[shard], std::move(record), own, mayBeUnstored);
      else
        perShard[shard].emplace_back(own, mayBeUnstored);
    }
    if (matches.size() < setup_.answerPage) break;
  }
  std::vector<Slice> slices;
  for (size_t shard = 0; shard < shardCount; ++shard) {
    const auto& documents = perShard[shard];
    size_t count = ConnectionsFor(sources_[shards_[shard]], documents.size());
    size_t first = slices.size();
    slices.push_back(std::move(answered[shard]));
    slices.back().source = shards_[shard];
    slices.back().ownConnection = true;
    for (size_t n = 1; n < count; ++n) slices.push_back({shards_[shard], false});
    for (size_t n = 0; n < documents.size(); ++n) slices[first + n % count].documents.push_back(documents[n]);
  }
  return slices;
}

size_t CSourceDive::ConnectionsFor(const Source& source, size_t documents) const {
  // A program source's further connections would fork while the fetching threads run.
  if (source.spec.kind == CIndexSource::Kind::kLocal || StartsAProgram(source) || documents < 2) return 1;
  // A document costs a round trip; another connection costs about two and
  // the server's start of it, opened kOpeningAtOnce at a time. The count
  // that takes the least time, by a round trip measured now (only a dive
  // that fetches documents pays for it).
  Xapian::Database connection = source.database;  // the same connection
  auto start = std::chrono::steady_clock::now();
  connection.keep_alive();
  double trip = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  double opening = 2 * trip + kServerStart;
  size_t best = 1;
  double bestTime = static_cast<double>(documents) * trip;
  for (size_t count = 2; count <= kMostConnections; ++count) {
    double waves = std::ceil(static_cast<double>(count - 1) / kOpeningAtOnce);
    double time = waves * opening + std::ceil(static_cast<double>(documents) / static_cast<double>(count)) * trip;
    if (time < bestTime) {
      best = count;
      bestTime = time;
    }
  }
  return best;
}

void CSourceDive::Fetch(std::vector<Slice>& slices) const {
  // xapian-tcpsrv listens with a short backlog: connections asked for all
  // at once beyond it wait for TCP's retry a second later.
  std::vector<std::unique_ptr<std::counting_semaphore<kOpeningAtOnce>>> opening;
  for (size_t i = 0; i < sources_.size(); ++i)
    opening.push_back(std::make_unique<std::counting_semaphore<kOpeningAtOnce>>(kOpeningAtOnce));
  std::vector<std::thread> threads;
  threads.reserve(slices.size());
  for (Slice& slice : slices)
    threads.emplace_back([this, &slice, &opening] { FetchSlice(slice, *opening[slice.source]); });
  for (std::thread& thread : threads) thread.join();
}

Xapian::Database CSourceDive::SliceConnection(const Slice& slice, std::counting_semaphore<kOpeningAtOnce>& opening) const {
  const Source& source = sources_[slice.source];
  // The source's own connection serves one slice; the others open theirs.
  if (slice.ownConnection) return source.database;
  opening.acquire();
  try {
    Xapian::Database database = OpenIndexSource(source.spec, setup_.timeoutMs);
    opening.release();
    return database;
  } catch (...) {
    opening.release();
    throw;
  }
}

void CSourceDive::FetchSlice(Slice& slice, std::counting_semaphore<kOpeningAtOnce>& opening) const {
  try {
    Xapian::Database database = SliceConnection(slice, opening);
    for (auto [docid, mayBeUnstored] : slice.documents) {
      Xapian::Document document;
      try {
        document = database.get_document(docid);
      } catch (const Xapian::DocNotFoundError&) {
        continue;  // refreshed away since the query
      }
      Take(slice, document, mayBeUnstored);
    }
  } catch (const Xapian::Error& error) {
    slice.error = error.get_description();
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

void CSourceDive::Take(Slice& slice, const Xapian::Document& document, bool mayBeUnstored) const {
  Take(slice,
       {document.get_value(kSlotFoundFile), document.get_value(kSlotChain), document.get_value(kSlotReadAs),
        document.get_value(kSlotStamp), document.get_data()},
       document.get_docid(), mayBeUnstored);
}

void CSourceDive::Take(Slice& slice, CKeptRecord record, Xapian::docid order, bool mayBeUnstored) const {
  const Source& source = sources_[slice.source];
  Candidate candidate;
  candidate.shown = source.spec.PathPrefix() + record.foundFile;
  candidate.chain = std::move(record.chain);
  if (!Wanted(candidate.shown, candidate.chain)) return;
  candidate.stored = StoredTextOf(record.readAs, std::move(record.compressed));
  if (!candidate.stored) {
    // A text the server could not read whole, or too long to index, is
    // named, as a plain dive there would name it.
    if (mayBeUnstored)
      slice.unstoredNames.push_back(candidate.chain.empty() ? candidate.shown
                                                            : std::string(FolderOf(candidate.shown)) + candidate.chain);
    return;
  }
  candidate.source = slice.source;
  candidate.order = order;
  CFileStamp stamp;
  std::string stampedPath;
  if (candidate.chain.empty() && DecodeStamp(record.stamp, stamp, stampedPath)) {
    candidate.found.writeTime = platform::ToLocalSeconds(static_cast<std::time_t>(stamp.mtime / 1000000000));
    candidate.found.sizeHigh = static_cast<uint32_t>(static_cast<uint64_t>(stamp.size) >> 32);
    candidate.found.sizeLow = static_cast<uint32_t>(stamp.size);
    candidate.found.attributes = platform::kAttrArchive;
  }
  candidate.found.name = candidate.shown.substr(candidate.shown.rfind('/') + 1);
  slice.taken.push_back(std::move(candidate));
}

}  // namespace kindex
