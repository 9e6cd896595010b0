// The kept record a remote query answers with: every field comes back as it
// went in, and what a hostile or damaged server gives is refused.
#include <gtest/gtest.h>

#include "kelpra/index/kept_record.h"

namespace {

using kindex::CKeptRecord;

TEST(KeptRecord, GivesBackEachFieldAndRefusesWhatIsNoRecord) {
  const CKeptRecord records[] = {
      {"/srv/share/a.txt", "", "0 utf", std::string("\0\1stamp", 7), std::string("\0\0\0\3abc", 7)},
      {"/srv/a.zip", "a.zip>b/c:1.txt", "6 euc", "", ""},
      {"/srv/10:3:x", "12:", "7 pdf", "4:", "9:rest:"},
  };
  for (const CKeptRecord& record : records) {
    CKeptRecord back;
    std::string encoded = kindex::EncodeKeptRecord(record);
    ASSERT_TRUE(kindex::DecodeKeptRecord(encoded, back)) << record.foundFile;
    EXPECT_EQ(back.foundFile, record.foundFile);
    EXPECT_EQ(back.chain, record.chain);
    EXPECT_EQ(back.readAs, record.readAs);
    EXPECT_EQ(back.stamp, record.stamp);
    EXPECT_EQ(back.compressed, record.compressed);
  }
  const std::string refused[] = {
      "",                                 // an index made before records
      "5:/a.tx",                          // fields missing
      "9:/a.txt",                         // a length past the value
      "99999999999999999999:/a",          // a length past the value
      "-1:/a.txt0:5:0 utf0:",             // no length
      "06:/a.txt0:5:0 utf0:",             // a length written two ways
      "6:/a.txt0:0:0:text",               // no reading
      "0:0:5:0 utf0:text",                // no found file
  };
  for (const std::string& text : refused) {
    CKeptRecord back;
    EXPECT_FALSE(kindex::DecodeKeptRecord(text, back)) << text;
  }
}

}  // namespace
