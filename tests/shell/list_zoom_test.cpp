/*
 * Checks single zoom steps on the list's font height and column widths, which ZoomList changes in
 * place in the option record, and the limits at both ends.
 */
#include "kelpra/shell/list_zoom.h"

#include <gtest/gtest.h>

#include <climits>

#include "kelpra/shell/option_record.h"

namespace {

TEST(ZoomList, ZoomingInFromTheStoredHeightGivesACharacterHeightOneLarger) {
  COptionRecord options;
  ASSERT_EQ(options.lfHeight, 13);
  ZoomList(options, true);
  // On Windows a negative height means character height. The steps fit a tenth of the height, at
  // least 1: 13 goes to 14 and 30 to 33.
  EXPECT_EQ(options.lfHeight, -14);
  // Columns grow by their default times their width over 3500, at least 1.
  EXPECT_EQ(options.cxName, 175 + 8);
  EXPECT_EQ(options.cxSize, 75 + 1);
  EXPECT_EQ(options.cxDate, 100 + 2);
  EXPECT_EQ(options.cxAttr, 50 + 1);
  EXPECT_EQ(options.cxPath, 125 + 4);
  EXPECT_EQ(options.cxLine, 37 + 1);
  options.lfHeight = -30;
  ZoomList(options, true);
  EXPECT_EQ(options.lfHeight, -33);
}

TEST(ZoomList, ZoomingOutStopsTheFontAtSevenAndColumnsAtTheirDefaults) {
  COptionRecord options;
  options.lfHeight = -7;
  options.cxName = 300;
  ZoomList(options, false);
  EXPECT_EQ(options.lfHeight, -7);
  // The step follows the current width: 175 * 300 / 3500 is 15.
  EXPECT_EQ(options.cxName, 300 - 15);
  EXPECT_EQ(options.cxSize, 75);  // at its default: unchanged
  options.lfHeight = 8;
  ZoomList(options, false);
  EXPECT_EQ(options.lfHeight, -7);
}

TEST(ZoomList, AbsurdStoredSizesStayBounded) {
  COptionRecord options;
  // INT_MIN cannot be negated within an int, and INT_MAX times a default width would overflow, so
  // such values must be bounded before the arithmetic.
  options.lfHeight = INT_MIN;
  options.cxName = INT_MAX;
  options.cxSize = -5;
  ZoomList(options, true);
  EXPECT_GT(options.lfHeight, -1000);
  EXPECT_LT(options.lfHeight, 0);
  EXPECT_GT(options.cxName, 0);
  EXPECT_LT(options.cxName, 100000);
  EXPECT_EQ(options.cxSize, 2);
}

}  // namespace
