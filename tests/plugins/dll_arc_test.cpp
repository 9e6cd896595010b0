// Binding archive libraries by name: attaching, listing members, and where
// a member is extracted.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <utime.h>

#include <ctime>
#include <filesystem>
#include <memory>

#include "kelpra/common/dive_state.h"
#include "kelpra/plugins/dll_arc.h"
#include "kelpra/plugins/member_record.h"
#include "platform/file.h"
#include "platform/fs.h"
#include "tests/plugins/plugin_fixture.h"

namespace {

// The numbers Load takes for each kind of archive, so the values must stay as they are.
enum Kind { kLha = 0, kZip = 1, kArj = 2, kTar = 3, kRar = 5 };

class ArchiveBinding : public ::testing::Test, public testing_support::PluginFixture {
 protected:
  // The work folder is passed with a trailing separator, which Load takes off. The check is an
  // EXPECT because ASSERT can't be used in a function that returns a value.
  std::unique_ptr<CDLLArc> Bound(int kind) {
    auto arc = std::make_unique<CDLLArc>();
    EXPECT_EQ(arc->Load(kind, work + "/", 1, FAKE_ARCHIVER_FOLDER), 1);
    return arc;
  }
  std::string Read(const std::string& path) {
    std::string data;
    platform::ReadWholeFile(path, data);
    return data;
  }
};

TEST_F(ArchiveBinding, KeepsTheWorkFolderWithoutItsTrailingSeparator) {
  EXPECT_EQ(Bound(kZip)->WorkFolder(), work);
  CDLLArc root;
  root.Load(kZip, "/", 0);
  // Here the separator is the whole path and has to stay: without it the folder would be empty.
  EXPECT_EQ(root.WorkFolder(), "/");
}

TEST_F(ArchiveBinding, AMissingLibraryLeavesTheKindUnbound) {
  CDLLArc arj;  // no stand-in exists for this kind
  EXPECT_EQ(arj.Load(kArj, work, 1, FAKE_ARCHIVER_FOLDER), 0);
  EXPECT_FALSE(arj.IsBound());
  std::string out, root;
  // Extracting through an unbound kind fails with -1.
  EXPECT_EQ(arj.Extract("a.txt", out, root), -1);
}

TEST_F(ArchiveBinding, CompressFilesAreAttachedWithoutTheCheck) {
  auto tar = Bound(kTar);
  // The same text that is no archive is accepted under .Z and .z but refused under .gz, so it is
  // the name that decides whether the content is checked.
  for (const char* name : {"x.Z", "x.z"}) EXPECT_EQ(tar->Attach(tree.Write(name, "not an archive")), 1) << name;
  EXPECT_EQ(tar->Attach(tree.Write("x.gz", "not an archive")), 0);
  EXPECT_EQ(tar->Attach(WriteArchive("y.gz", {{"y", "text"}})), 1);
  EXPECT_EQ(tar->Attach(tree.Path("missing.gz")), 0);
}

TEST_F(ArchiveBinding, TheStampIsTheLocalModificationTimeAndTheSize) {
  auto zip = Bound(kZip);
  std::string path = WriteArchive("a.zip", {{"a.txt", "abc"}});
  std::tm local{};
  // tm counts years from 1900 and months from 0, so 121 and 2 are March 2021.
  local.tm_year = 121, local.tm_mon = 2, local.tm_mday = 4, local.tm_hour = 9, local.tm_min = 15, local.tm_sec = 30;
  // Lets mktime find out whether summer time applies, so the stamp's hour is 09 in whatever time
  // zone the test runs.
  local.tm_isdst = -1;
  std::time_t when = std::mktime(&local);
  utimbuf times{when, when};
  ASSERT_EQ(::utime(path.c_str(), &times), 0);
  ASSERT_EQ(zip->Attach(path), 1);
  // Time and size together name the folder members are extracted to, so an archive with another
  // time or size gets a folder of its own.
  EXPECT_EQ(zip->Stamp(), "2021_03_04_09_15_30_" + std::to_string(std::filesystem::file_size(path)));
}

TEST_F(ArchiveBinding, ListsMembersAsFindData) {
  auto zip = Bound(kZip);
  ASSERT_EQ(zip->Attach(WriteArchive("a.zip", {{"dir/", ""}, {"dir/a.txt", "12345"}})), 1);
  ASSERT_EQ(zip->FindFirst("*.*", 0), 1);
  // A folder member is told by its trailing slash as well as by its attribute.
  EXPECT_EQ(zip->Data().name, "dir/");
  EXPECT_EQ(zip->Data().attributes, platform::kAttrFolder);
  ASSERT_EQ(zip->FindNext(), 1);
  EXPECT_EQ(zip->Data().name, "dir/a.txt");
  EXPECT_EQ(zip->Data().sizeLow, 5u);
  EXPECT_EQ(zip->Data().attributes, platform::kAttrArchive);
  // 2021-03-04 09:15:00 as written, no time zone applied.
  EXPECT_EQ(zip->Data().writeTime, 1614849300);
  EXPECT_EQ(zip->FindNext(), 0);
  // FindNext gives 0 both at the end of the list and at damage; only ScanError tells the two
  // apart.
  EXPECT_EQ(zip->ScanError(), 0);
}

TEST_F(ArchiveBinding, ADamagedArchiveListsWhatCanBeRead) {
  auto zip = Bound(kZip);
  std::string whole = testing_support::FakeArchive({{"a.txt", "abc"}, {"b.txt", "defgh"}});
  // Two bytes are cut from the end, so the first member is still listed and the scan breaks off at
  // the second.
  ASSERT_EQ(zip->Attach(tree.Write("a.zip", whole.substr(0, whole.size() - 2))), 1);
  ASSERT_EQ(zip->FindFirst("*.*", 0), 1);
  EXPECT_EQ(zip->FindNext(), 0);
  EXPECT_NE(zip->ScanError(), 0);
}

TEST_F(ArchiveBinding, ZipAndTarGetTheBaseLhaTheMembersFolder) {
  struct Case {
    int kind;
    const char* archive;
    bool baseAsDestination;
  };
  // LHA has to come last: the check after the loop looks at the last command sent.
  for (Case c : {Case{kZip, "a.zip", true}, Case{kTar, "a.tar", true}, Case{kLha, "a.lzh", false}}) {
    auto arc = Bound(c.kind);
    ASSERT_EQ(arc->Attach(WriteArchive(c.archive, {{"dir/sub/a.txt", "member text"}})), 1);
    std::string out, root;
    ASSERT_EQ(arc->Extract("dir/sub/a.txt", out, root), 0) << c.archive;
    std::string base = work + "/" + c.archive + "/" + arc->Stamp() + "/";
    // The root is the archive's folder, one level above the stamp.
    EXPECT_EQ(root, work + "/" + c.archive + "/");
    EXPECT_EQ(out, base + "dir/sub/a.txt");
    EXPECT_EQ(Read(out), "member text");
    // The member lands at the same path either way. For dir/sub/a.txt, zip and tar are given the
    // base, while LHA is given the base with dir/sub/ already added.
    std::string destination = c.baseAsDestination ? base : base + "dir/sub/";
    std::string tail = " \"" + tree.Path(c.archive) + "\" \"" + destination + "\" \"dir/sub/a.txt\"";
    ASSERT_FALSE(Commands().empty());
    EXPECT_TRUE(Commands().back().ends_with(tail)) << Commands().back();
  }
  // The LHA text closes its quote after the work folder.
  EXPECT_TRUE(Commands().back().starts_with("e -p -a1 -r0 -m1 -n1 -f1 -s1 -jn1 -gd0 \"-w1" + work + "\" \""));
}

TEST_F(ArchiveBinding, AFolderMemberIsNeverExtracted) {
  auto zip = Bound(kZip);
  ASSERT_EQ(zip->Attach(WriteArchive("a.zip", {{"dir/", ""}})), 1);
  std::string out, root;
  EXPECT_EQ(zip->Extract("dir/", out, root), -1);
  // The member is refused before any command goes to the library.
  EXPECT_TRUE(Commands().empty());
}

TEST_F(ArchiveBinding, AMemberIsExtractedOncePerStamp) {
  auto zip = Bound(kZip);
  ASSERT_EQ(zip->Attach(WriteArchive("a.zip", {{"a.txt", "abc"}})), 1);
  std::string first, second, root;
  ASSERT_EQ(zip->Extract("a.txt", first, root), 0);
  ASSERT_EQ(zip->Extract("a.txt", second, root), 0);
  EXPECT_EQ(first, second);
  // The second call finds the member under the same stamp and returns its path; a second command
  // would mean that it was extracted again.
  EXPECT_EQ(Commands().size(), 1u);
}

TEST_F(ArchiveBinding, HostileMemberNamesLandBelowTheBase) {
  auto zip = Bound(kZip);
  testing_support::FakeMembers hostile = {{"../../escape.txt", "x"}, {"/tmp/absolute.txt", "y"}, {"a/../../b.txt", "z"}};
  ASSERT_EQ(zip->Attach(WriteArchive("a.zip", hostile)), 1);
  std::string base = work + "/a.zip/" + zip->Stamp() + "/";
  std::string out, root;
  // ".." parts and the leading slash are dropped, not resolved: "a/../../b.txt" becomes "a/b.txt",
  // with the folder a kept.
  const char* expected[] = {"escape.txt", "tmp/absolute.txt", "a/b.txt"};
  for (size_t i = 0; i < hostile.size(); ++i) {
    ASSERT_EQ(zip->Extract(hostile[i].first, out, root), 0) << hostile[i].first;
    EXPECT_EQ(out, base + expected[i]);
    EXPECT_EQ(Read(out), hostile[i].second);
  }
  EXPECT_FALSE(platform::FileExists(tree.Path("escape.txt")));
  // This is where "../../" would lead from the base, which lies two levels below the work folder:
  // the archive's name, then the stamp.
  EXPECT_FALSE(platform::FileExists(tree.Path("work/escape.txt")));
}

TEST_F(ArchiveBinding, AnArchivePathHoldingQuotesReachesTheLibraryThroughItsDescriptor) {
  auto zip = Bound(kZip);
  // Set between quotes in a command, this name would end its argument after the a and begin
  // another at the b.
  ASSERT_EQ(zip->Attach(WriteArchive("a\" \"b.zip", {{"a.txt", "x"}})), 1);
  std::string out, root;
  ASSERT_EQ(zip->Extract("a.txt", out, root), 0);
  EXPECT_EQ(Read(out), "x");
  // The members' folder is named after the archive without the quotes.
  EXPECT_EQ(root, work + "/a_ _b.zip/");
  ASSERT_EQ(Commands().size(), 1u);
  // The archive is named by its open descriptor, so its real name doesn't have to appear in the
  // command, as the next check confirms.
  EXPECT_NE(Commands()[0].find(" \"/proc/self/fd/"), std::string::npos) << Commands()[0];
  EXPECT_EQ(Commands()[0].find("a\" \"b.zip"), std::string::npos) << Commands()[0];
}

// A stopped dive abandons the member being extracted for it at once; a
// member extracted to open a result is not the dive's to stop.
TEST(ExtractionPump, AStoppedDiveAbandonsItsExtraction) {
  CDLLArc arc;
  SetDiveRunning(true);
  // 0 lets the extraction go on and 1 abandons it. The argument tells whose extraction it is: a
  // null one belongs to no dive, so it goes on below although the dive is stopped by then.
  EXPECT_EQ(CDLLArc::PumpWhileExtracting(&arc), 0);
  SetDiveRunning(false);
  EXPECT_EQ(CDLLArc::PumpWhileExtracting(&arc), 1);
  EXPECT_EQ(CDLLArc::PumpWhileExtracting(nullptr), 0);
}

TEST(MemberRecord, DosTimesBecomeLocalSeconds) {
  // The date comes first, then the time. A DOS date holds the years since 1980 from bit 9, the
  // month from bit 5 and the day below; the seconds are counted as if the local time were UTC.
  EXPECT_EQ(DosTimeToLocalSeconds((0 << 9) | (1 << 5) | 1, 0), 315532800);  // 1980-01-01
  // 44 is 2024, so this is 29 February, a leap day. DOS times count seconds in twos: 29 stands for
  // 58, which makes it 23:59:58.
  EXPECT_EQ(DosTimeToLocalSeconds((44 << 9) | (2 << 5) | 29, (23 << 11) | (59 << 5) | 29), 1709251198);
}

}  // namespace
