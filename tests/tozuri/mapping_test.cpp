/*
 * Checks the JIS and Shift_JIS mapping against known pairs, rejected codes and a sweep of the
 * whole 94 by 94 grid, then checks the gaiji tables against each other. The pair table drives that
 * second half: each entry has to agree with the search from EUC and with the direct table, which
 * is indexed from kSjisGaijiFirst.
 */
#include <gtest/gtest.h>

#include <algorithm>

#include "tozuri/gaiji_table.h"
#include "tozuri/jis_mapping.h"

namespace {

using namespace tozuri;

TEST(TozuriMapping, JisAndSjisExamples) {
  // The cases include both sides of the gap in Shift_JIS lead bytes: 0x5E7E ends at 0x9FFC and the
  // next row, 0x5F21, starts at 0xE040.
  struct {
    uint16_t jis, sjis;
  } cases[] = {{0x2121, 0x8140}, {0x2422, 0x82A0}, {0x3021, 0x889F}, {0x5E7E, 0x9FFC}, {0x5F21, 0xE040}, {0x7E7E, 0xEFFC}};
  for (const auto& c : cases) {
    EXPECT_EQ(JisToSjis(c.jis), c.sjis) << std::hex << c.jis;
    EXPECT_EQ(SjisToJis(c.sjis), c.jis) << std::hex << c.sjis;
  }
}

TEST(TozuriMapping, JisRangeIsChecked) {
  // Zero means no mapping. Both bytes must lie in 0x21 to 0x7E, so 0x217F fails on its low byte
  // and 0x7F21 on its high byte.
  for (unsigned code : {0x2120u, 0x217Fu, 0x7F21u, 0x2020u, 0x0000u}) EXPECT_EQ(JisToSjis(code), 0) << std::hex << code;
  for (unsigned code : {0xF040u, 0xFA40u, 0x8130u, 0x80A0u}) EXPECT_EQ(SjisToJis(code), 0) << std::hex << code;
}

TEST(TozuriMapping, EveryJisCodeRoundTrips) {
  for (unsigned hi = 0x21; hi <= 0x7E; ++hi)
    for (unsigned lo = 0x21; lo <= 0x7E; ++lo) ASSERT_EQ(SjisToJis(JisToSjis(hi << 8 | lo)), hi << 8 | lo);
}

TEST(TozuriGaiji, PairTableHasItsBoundsAndOrder) {
  EXPECT_EQ(kGaijiPairs[0].sjis, 0xFA55);
  EXPECT_EQ(kGaijiPairs[0].euc, 0xA2C3);
  EXPECT_EQ(kGaijiPairs[kGaijiPairCount - 1].sjis, 0xFC4B);
  EXPECT_EQ(kGaijiPairs[kGaijiPairCount - 1].euc, 0xF4FE);
  // The order is by EUC code, not Shift_JIS. Equal neighbours pass here, but two Shift_JIS codes
  // for one EUC code would fail the reverse lookup below.
  EXPECT_TRUE(std::is_sorted(kGaijiPairs, kGaijiPairs + kGaijiPairCount,
                             [](const GaijiPair& a, const GaijiPair& b) { return a.euc < b.euc; }));
  for (const GaijiPair& pair : kGaijiPairs) {
    EXPECT_GE(pair.sjis, kSjisGaijiFirst);
    EXPECT_LE(pair.sjis, kSjisGaijiLast);
    EXPECT_EQ(GaijiEucToSjis(pair.euc), pair.sjis);
    EXPECT_EQ(kSjisGaijiToEuc[pair.sjis - kSjisGaijiFirst], pair.euc);
  }
}

TEST(TozuriGaiji, DirectTableExamples) {
  EXPECT_EQ(kSjisGaijiToEuc[0xFA55 - kSjisGaijiFirst], 0xA2C3);
  EXPECT_EQ(kSjisGaijiToEuc[0xFA54 - kSjisGaijiFirst], 0xA2CC);  // JIS X 0208, written without 0x8F
  EXPECT_EQ(kSjisGaijiToEuc[0xFA5B - kSjisGaijiFirst], 0xA2E8);
  EXPECT_EQ(kSjisGaijiToEuc[0xFA7F - kSjisGaijiFirst], 0);  // not a Shift_JIS code
  EXPECT_EQ(GaijiEucToSjis(0xA1A1), 0);
}

}  // namespace
