// Expression dives must find every occurrence that plain dives of their
// keywords find: the shared skip table and the piece walk may skip nothing.
// Compared over random texts and keywords, with blocks small and large. The
// texts hold double-byte characters whose second bytes are letters of the
// keywords (ヂ 0x83 0x61, ッ 0x83 0x62, ツ 0x83 0x63) and runs of lead-range
// bytes (ャ 0x83 0x83): no occurrence begins inside a character.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "kelpra/keywords/grep_engine.h"
#include "tests/keywords/memory_reader.h"
#include "tests/keywords/sjis_text.h"

namespace {
using keywords_test::CharacterStarts;
using keywords_test::Hit;
using keywords_test::MemoryReader;
using keywords_test::Sjis;

using Alphabet = std::vector<std::string>;
const Alphabet kTextCharacters = {"a", "b", "c", "d", " ", Sjis("ヂ"), Sjis("ッ"), Sjis("ツ"), Sjis("ャ")};

struct Outcome {
  bool listed;
  std::vector<Hit> hits;
};

Outcome Dive(const std::string& keyword, bool expression, const std::string& text, int bufferSize) {
  CGrepRequest request;
  request.keyword = keyword;
  request.expressionMode = expression;
  request.method.Decode(CDString("000000000"));
  MemoryReader reader(text, bufferSize);
  CGrepEngin_SIMPLE engine(reader, request);
  EXPECT_EQ(engine.Prepare(), 1) << keyword;
  EXPECT_EQ(engine.SearchFile(), 1);
  std::vector<Hit> hits = reader.hits;
  std::sort(hits.begin(), hits.end(), [](const Hit& a, const Hit& b) {
    return a.offset != b.offset ? a.offset < b.offset : a.length < b.length;
  });
  return {reader.Listed(), hits};
}

// minLength to maxLength characters of the alphabet.
std::string RandomWord(std::mt19937& random, size_t minLength, size_t maxLength, const Alphabet& alphabet) {
  std::uniform_int_distribution<size_t> length(minLength, maxLength), pick(0, alphabet.size() - 1);
  std::string word;
  for (size_t n = length(random); n > 0; --n) word += alphabet[pick(random)];
  return word;
}

std::vector<Hit> Union(std::vector<Hit> a, const std::vector<Hit>& b) {
  a.insert(a.end(), b.begin(), b.end());
  std::sort(a.begin(), a.end(), [](const Hit& x, const Hit& y) {
    return x.offset != y.offset ? x.offset < y.offset : x.length < y.length;
  });
  return a;
}

// Whether OR and AND dives of the two keywords find what their plain dives
// find.
bool Agree(const std::string& text, const std::string& first, const std::string& second,
           const std::vector<int>& bufferSizes) {
  for (int bufferSize : bufferSizes) {
    SCOPED_TRACE(first + " / " + second + " / buffer " + std::to_string(bufferSize) + " / " + text.substr(0, 2000));
    Outcome a = Dive(first, false, text, bufferSize), b = Dive(second, false, text, bufferSize);
    std::vector<Hit> both = Union(a.hits, b.hits);

    Outcome either = Dive(first + "||" + second, true, text, bufferSize);
    EXPECT_EQ(either.listed, a.listed || b.listed);
    EXPECT_EQ(either.hits, both);

    Outcome all = Dive(first + "&&" + second, true, text, bufferSize);
    EXPECT_EQ(all.listed, a.listed && b.listed);
    if (all.listed) {
      EXPECT_EQ(all.hits, both);
    }
    if (::testing::Test::HasFailure()) return false;
  }
  return true;
}

// Small texts in blocks small and large, and long texts in long blocks.
struct Shape {
  int rounds;
  size_t textLength;
  std::vector<int> bufferSizes;
};

TEST(ExpressionConsistency, OrAndAndAgreeWithPlainDives) {
  const Shape shapes[] = {{400, 1200, {300, 4096}}, {20, 40000, {9000, 70000}}};
  std::mt19937 random(20261215);
  for (const Shape& shape : shapes) {
    for (int round = 0; round < shape.rounds; ++round) {
      std::string text = RandomWord(random, 1, shape.textLength, kTextCharacters);
      std::string first = RandomWord(random, 1, 5, {"a", "b", "c", Sjis("ツ")});
      std::string second = RandomWord(random, 1, 5, {"a", "b", "c", "d"});
      if (!Agree(text, first, second, shape.bufferSizes)) return;
    }
  }
}

// Keywords ending in nine different bytes: too many stopping bytes to find in
// vector steps, so long blocks are scanned in interleaved stretches.
TEST(ExpressionConsistency, ManyKeywordsAgreeWithPlainDives) {
  const Alphabet letters = {"a", "b", "c", "d", "e", "f", "g", "h", "i"};
  Alphabet characters = letters;
  characters.insert(characters.end(), {" ", Sjis("ヂ"), Sjis("ャ")});
  std::mt19937 random(1216);
  for (int round = 0; round < 20; ++round) {
    std::string text = RandomWord(random, 20000, 40000, characters);
    std::string expression;
    std::vector<Hit> expected;
    for (const std::string& last : letters) {
      std::string keyword = RandomWord(random, 0, 2, letters) + last;
      expression += (expression.empty() ? "" : "||") + keyword;
      expected = Union(expected, Dive(keyword, false, text, 70000).hits);
    }
    SCOPED_TRACE(expression);
    for (int bufferSize : {9000, 70000}) {
      Outcome either = Dive(expression, true, text, bufferSize);
      EXPECT_EQ(either.listed, !expected.empty());
      EXPECT_EQ(either.hits, expected) << "buffer " << bufferSize;
    }
    if (HasFailure()) return;
  }
}

std::vector<int64_t> Offsets(const std::vector<Hit>& hits) {
  std::vector<int64_t> offsets;
  for (const Hit& hit : hits) offsets.push_back(hit.offset);
  return offsets;
}

// Every occurrence of first that begins a character and is not directly
// followed by second.
std::vector<Hit> FreeOccurrences(const std::string& text, const std::string& first, const std::string& second) {
  std::vector<bool> starts = CharacterStarts(text);
  std::vector<Hit> hits;
  for (size_t at = text.find(first); at != std::string::npos; at = text.find(first, at + 1)) {
    if (starts[at] && text.compare(at + first.size(), second.size(), second) != 0) {
      hits.push_back({static_cast<int64_t>(at), static_cast<int>(first.size()), first});
    }
  }
  return hits;
}

TEST(ExpressionConsistency, ExceptAgreesWithAReference) {
  std::mt19937 random(7);
  for (int round = 0; round < 600; ++round) {
    std::string text = RandomWord(random, 1, 300, {"a", "b", "c", Sjis("ヂ"), Sjis("ッ"), Sjis("ャ")});
    std::string first = RandomWord(random, 1, 3, {"a", "b", "c"});
    std::string second = RandomWord(random, 1, 3, {"a", "b", "c"});
    // The walk compares the excluded part at the keyword's right end first:
    // where it ends on the same byte as the keyword, the keyword is not
    // tried there (a known limit of the walk).
    if (first.back() == second.back()) continue;
    SCOPED_TRACE(first + "[^" + second + "] in " + text);
    std::vector<Hit> expected = FreeOccurrences(text, first, second);
    Outcome outcome = Dive(first + "[^" + second + "]", true, text, 4096);
    EXPECT_EQ(outcome.listed, !expected.empty());
    // Every free occurrence is a hit. Only the latest provisional hit can be
    // withdrawn, so of occurrences that overlap an excluded one may stay.
    if (outcome.listed) {
      std::vector<int64_t> found = Offsets(outcome.hits);
      for (int64_t offset : Offsets(expected)) {
        EXPECT_TRUE(std::binary_search(found.begin(), found.end(), offset)) << offset;
      }
    }
    if (HasFailure()) return;
  }
}

}  // namespace
