// The index's found files as a dive looks them up: every path added is
// found with its own stamp, whatever else shares its start or its slot.
#include <gtest/gtest.h>

#include <string>

#include "kelpra/index/known_files.h"

namespace {

kindex::CFileStamp StampNumbered(int n) { return {n, n * 10, static_cast<uint64_t>(n) * 100}; }

TEST(KnownFiles, FindsEveryPathItHoldsAndNoOther) {
  kindex::CKnownFiles files;
  EXPECT_FALSE(files.Holds("/a/one.txt"));  // empty: nothing to probe
  // More than the first table holds, so it grows while paths come; paths
  // that differ in their last byte only, or are another's start.
  const int count = 5000;
  for (int n = 0; n < count; ++n) files.Add("/tree/f" + std::to_string(n), StampNumbered(n));
  files.Add("/tree/", StampNumbered(-1));
  // Longer than a block of paths.
  std::string longPath = "/" + std::string(300 * 1024, 'x');
  files.Add(longPath, StampNumbered(-2));
  ASSERT_EQ(files.Size(), static_cast<size_t>(count) + 2);
  for (int n = 0; n < count; ++n) {
    const kindex::CFileStamp* stamp = files.Find("/tree/f" + std::to_string(n));
    ASSERT_NE(stamp, nullptr) << n;
    EXPECT_EQ(*stamp, StampNumbered(n)) << n;
  }
  for (const char* absent : {"/tree/f", "/tree/f5000", "/tree/f00", "/tree", "", "/tree/f1 "})
    EXPECT_FALSE(files.Holds(absent)) << absent;
  EXPECT_EQ(*files.Find("/tree/"), StampNumbered(-1));
  EXPECT_EQ(*files.Find(longPath), StampNumbered(-2));
  EXPECT_EQ(*files.Find("/tree/f4999"), StampNumbered(4999));  // the block after the long path's
}

TEST(KnownFiles, KeepsTheFirstStampOfAPathAddedTwice) {
  kindex::CKnownFiles files;
  files.Add("/a/one.txt", StampNumbered(1));
  files.Add("/a/one.txt", StampNumbered(2));
  ASSERT_EQ(files.Size(), 1u);
  EXPECT_EQ(files.Path(0), "/a/one.txt");
  EXPECT_EQ(files.Stamp(0), StampNumbered(1));
}

TEST(KnownFiles, TakesTheStampsARefreshKept) {
  kindex::CStampMap stamps{{"/a/one.txt", StampNumbered(1)}, {"/a/b/two.txt", StampNumbered(2)}};
  kindex::CKnownFiles files(stamps);
  ASSERT_EQ(files.Size(), stamps.size());
  for (size_t i = 0; i < files.Size(); ++i) EXPECT_EQ(stamps.at(std::string(files.Path(i))), files.Stamp(i));
  EXPECT_FALSE(files.Holds("/a/three.txt"));
}

}  // namespace
