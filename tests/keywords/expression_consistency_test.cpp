// Expression dives must find every occurrence that plain dives of their
// keywords find: the shared skip table and the piece walk may skip nothing.
// Compared over random texts and keywords, with blocks small and large.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "kelpra/keywords/grep_engine.h"
#include "tests/keywords/memory_reader.h"

namespace {
using keywords_test::Hit;
using keywords_test::MemoryReader;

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

std::string RandomWord(std::mt19937& random, size_t minLength, size_t maxLength, const std::string& alphabet) {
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

TEST(ExpressionConsistency, OrAndAndAgreeWithPlainDives) {
  std::mt19937 random(20261215);
  for (int round = 0; round < 400; ++round) {
    std::string text = RandomWord(random, 1, 1200, "abcd ");
    std::string first = RandomWord(random, 1, 5, "abc");
    std::string second = RandomWord(random, 1, 5, "abcd");
    for (int bufferSize : {300, 4096}) {
      SCOPED_TRACE(first + " / " + second + " / buffer " + std::to_string(bufferSize) + " / " + text);
      Outcome a = Dive(first, false, text, bufferSize), b = Dive(second, false, text, bufferSize);
      std::vector<Hit> both = Union(a.hits, b.hits);

      Outcome either = Dive(first + "||" + second, true, text, bufferSize);
      EXPECT_EQ(either.listed, a.listed || b.listed);
      EXPECT_EQ(either.hits, both);

      Outcome all = Dive(first + "&&" + second, true, text, bufferSize);
      EXPECT_EQ(all.listed, a.listed && b.listed);
      if (all.listed) EXPECT_EQ(all.hits, both);
      if (HasFailure()) return;
    }
  }
}

}  // namespace
