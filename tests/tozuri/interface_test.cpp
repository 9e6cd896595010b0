/*
 * Calls the C interface the way a host program does, with command lines as strings, a message
 * buffer, numeric results and opaque handles. The fixture gives each test its own folder and
 * buffer; Command runs a conversion or check and Message returns what it reported. Streams go from
 * ccOpen or ccOpenBytes through ccRead, until it returns 0, to ccClose, and archive views from
 * ccOpenArchive through ccFindFirst and ccFindNext to ccCloseArchive. Owner window, background
 * mode and message pump belong to no handle, so a test that sets them must reset them for the
 * tests that follow.
 */
#include <dlfcn.h>
#include <sys/stat.h>
#include <unistd.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/file.h"
#include "platform/fs.h"
#include "platform/library.h"
#include "tests/support/temp_tree.h"
#include "tozuri/tozuri.h"

namespace {

const std::string kEucAa = "\xB0\xA1";   // 亜
const std::string kSjisAa = "\x88\x9F";

// Quotes keep a path with spaces in one token. The switch test needs this, as it builds names such
// as "out-s -E.txt".
std::string Quoted(const std::string& path) { return "\"" + path + "\""; }

std::string ReadAll(const std::string& path) {
  std::string text;
  platform::ReadWholeFile(path, text);
  return text;
}

class TozuriInterface : public testing::Test {
 protected:
  // Runs a command with a 520-byte message buffer, as the search program does.
  int Command(const std::string& line) {
    // The buffer is refilled before each call, so text from an earlier command can't be taken for
    // the new message, and an 'X' still in place shows that nothing was written.
    std::memset(message_, 'X', sizeof message_);
    return ccCommand(nullptr, line.c_str(), message_, sizeof message_);
  }
  // Reads up to the terminating NUL, which the fill above doesn't supply. Call it only after a
  // command that has put a message into the buffer.
  std::string Message() const { return message_; }

  testing_support::TempTree tree_;
  char message_[520];
};

TEST_F(TozuriInterface, VersionAndFixedAnswers) {
  EXPECT_EQ(ccGetVersion(), 6);
  // No file called "anything" is written for this test: these answers don't depend on the file.
  // The count of 4 matches the four members that an archive view lists.
  EXPECT_EQ(ccCheckArchive("anything", 0), 1);
  EXPECT_EQ(ccGetFileCount("anything"), 4);
  EXPECT_EQ(ccSetBackGroundMode(0), 1);
  EXPECT_EQ(ccGetRunning(), 0);
}

TEST_F(TozuriInterface, EmptyCommandLineGivesTheUsage) {
  // The usage is longer than the fixture's 520 bytes, so a larger buffer is needed to see its end.
  char whole[2000];
  EXPECT_EQ(ccCommand(nullptr, "", whole, sizeof whole), 0);
  const std::string usage = whole;
  EXPECT_TRUE(usage.starts_with("tozuri ver 0.05 - kanji filter utility.\nusage: tozuri [<command>]"));
  EXPECT_TRUE(usage.ends_with("\n  GAIJI euc<=>sjis  -g<0/1> :0=off(default) / 1=on"));
  // The last line has no line end, so 22 of them make 23 lines.
  EXPECT_EQ(std::count(usage.begin(), usage.end(), '\n'), 22);
  EXPECT_NE(usage.find("            -kik -koh :KI=[ESC]K  KO=[ESC]H  \n"), std::string::npos);
  EXPECT_EQ(ccCommand(nullptr, nullptr, whole, sizeof whole), 0);
  EXPECT_EQ(whole, usage);
  EXPECT_EQ(Command("?"), 0);
  // Of the 520 bytes one goes to the terminator, which leaves the first 519 characters of the
  // usage.
  EXPECT_EQ(Message(), usage.substr(0, sizeof message_ - 1));
}

TEST_F(TozuriInterface, MessageIsCutToTheBuffer) {
  // Ten bytes hold nine characters and the terminator, which cuts the text within "ver".
  char small[10];
  EXPECT_EQ(ccCommand(nullptr, "?", small, sizeof small), 0);
  EXPECT_STREQ(small, "tozuri ve");
}

TEST_F(TozuriInterface, ParameterErrors) {
  const std::string in = tree_.Write("in.txt", "abc");
  for (std::string line : {"x " + in, "t -r0 " + in, "t -q " + in, std::string("t a b c")}) {
    EXPECT_EQ(Command(line), -4) << line;
    EXPECT_EQ(Message(), "parameter error.") << line;
  }
  // Status starts at 1 so that the value below must come from ccOpen. The line itself is one
  // ccCommand would accept, but a stream is read by its caller and takes no destination, so ccOpen
  // refuses it as a parameter error.
  int32_t status = 1;
  EXPECT_EQ(ccOpen(nullptr, ("t " + in + " " + tree_.Path("out.txt")).c_str(), message_, sizeof message_, &status),
            nullptr);
  EXPECT_EQ(status, -4);
  EXPECT_EQ(Message(), "parameter error.");
}

TEST_F(TozuriInterface, SourceAndDestinationErrors) {
  const std::string missing = tree_.Path("missing.txt");
  EXPECT_EQ(Command("t -s " + Quoted(missing)), -5);
  EXPECT_EQ(Message(), "error:\"" + missing + "\" can not open.");
  int32_t status = 0;
  EXPECT_EQ(ccOpen(nullptr, ("t -s " + Quoted(missing)).c_str(), message_, sizeof message_, &status), nullptr);
  EXPECT_EQ(status, -5);

  const std::string in = tree_.Write("in.txt", "abc");
  const std::string blocked = tree_.Write("file", "") + "/sub/out.txt";  // a folder cannot be made under a file
  EXPECT_EQ(Command("t -s " + Quoted(in) + " " + Quoted(blocked)), -6);
  EXPECT_EQ(Message(), "error:\"" + blocked + "\" can not open.");
}

TEST_F(TozuriInterface, InputSwitchPairsWithOutputInEitherOrder) {
  const std::string in = tree_.Write("in.txt", kEucAa + "\n");
  for (const char* switches : {"-s -E", "-E -s"}) {
    const std::string out = tree_.Path(std::string("out") + switches + ".txt");
    EXPECT_EQ(Command(std::string("t ") + switches + " " + Quoted(in) + " " + Quoted(out)), 0);
    EXPECT_EQ(ReadAll(out), kSjisAa + "\n") << switches;
  }
}

TEST_F(TozuriInterface, GaijiSwitch) {
  const std::string in = tree_.Write("in.txt", "\x8F\xA2\xC3");
  const std::string out = tree_.Path("out.txt");
  EXPECT_EQ(Command("t -s -E -g0 " + Quoted(in) + " " + Quoted(out)), 0);
  EXPECT_EQ(ReadAll(out), "**");
  EXPECT_EQ(Command("t -s -E -g1 " + Quoted(in) + " " + Quoted(out)), 0);
  EXPECT_EQ(ReadAll(out), "\xFA\x55");
}

// The search program reads with -f: what Shift_JIS lacks is folded or gets
// the geta mark, never the asterisks a user's conversion shows.
TEST_F(TozuriInterface, SearchTextFoldsInsteadOfAsterisks) {
  // Without -f, ö, the radical form of 文 and the Thai letter become two asterisks each, the broken
  // C3 becomes one, and the two four-byte characters leave nothing between their neighbours. With
  // -f, ö folds to "o", the radical to 95 B6 and 𠮷 to 8B 67, while the Thai letter, the emoji and
  // the broken byte each become the geta mark 81 AC.
  const std::string in = tree_.Write("in.txt", "Torbj\xC3\xB6rn \xE8\xA6\xAA\xE2\xBD\x82\xE5\xAD\x97 "
                                               "\xE0\xB8\x81 \xF0\x9F\x98\x80 \xC3x \xF0\xA0\xAE\xB7\n");  // ö, 親⽂字, Thai, emoji, broken, 𠮷
  const std::string out = tree_.Path("out.txt");
  EXPECT_EQ(Command("t -s -U " + Quoted(in) + " " + Quoted(out)), 0);
  EXPECT_EQ(ReadAll(out), "Torbj**rn \x90\x65**\x8E\x9A **  *x \n");
  EXPECT_EQ(Command("t -s -U -f " + Quoted(in) + " " + Quoted(out)), 0);
  EXPECT_EQ(ReadAll(out), "Torbjorn \x90\x65\x95\xB6\x8E\x9A \x81\xAC \x81\xAC \x81\xACx \x8B\x67\n");
  EXPECT_EQ(Command("t -s -E -f " + Quoted(tree_.Write("euc.txt", "\x8F\xA2\xC3"))+ " " + Quoted(out)), 0);
  EXPECT_EQ(ReadAll(out), "\x81\xAC");  // JIS X 0212 without the gaiji table
}

// A mistyped destination folder must not be made: the caller makes folders.
TEST_F(TozuriInterface, DestinationInAMissingFolderIsAnError) {
  const std::string in = tree_.Write("in.txt", kEucAa);
  const std::string out = tree_.Path("new/deeper/folder/out.txt");
  EXPECT_EQ(Command("t -s " + Quoted(in) + " " + Quoted(out)), -6);
  EXPECT_EQ(Message(), "error:\"" + out + "\" can not open.");
  EXPECT_FALSE(platform::FolderExists(tree_.Path("new")));
}

// A destination that is the source under another name must not be truncated
// before the source is read: the converted text replaces the destination.
TEST_F(TozuriInterface, DestinationThatIsTheSourceIsReplacedWhenConverted) {
  enum class Name { kSame, kSymbolicLink, kHardLink };
  for (Name kind : {Name::kSame, Name::kSymbolicLink, Name::kHardLink}) {
    testing_support::TempTree tree;
    const std::string in = tree.Write("in.txt", kEucAa + "\n");
    // The explicit mode lets the test see that the replaced destination keeps the permissions it
    // had and doesn't receive those of a newly made file.
    ASSERT_EQ(::chmod(in.c_str(), 0640), 0);
    const std::string out = kind == Name::kSame ? in : tree.Path("out.txt");
    if (kind == Name::kSymbolicLink) {
      ASSERT_EQ(::symlink(in.c_str(), out.c_str()), 0);
    } else if (kind == Name::kHardLink) {
      ASSERT_EQ(::link(in.c_str(), out.c_str()), 0);
    }
    const int label = static_cast<int>(kind);

    EXPECT_EQ(Command("t -s " + Quoted(in) + " " + Quoted(out)), 0) << label;
    EXPECT_EQ(ReadAll(out), kSjisAa + "\n") << label;
    struct stat st;
    // lstat looks at the name itself, so it shows whether the link is still a link after the
    // conversion. The stat below follows it and gives the mode of the file that holds the text.
    ASSERT_EQ(::lstat(out.c_str(), &st), 0);
    EXPECT_EQ(S_ISLNK(st.st_mode), kind == Name::kSymbolicLink) << label;
    ASSERT_EQ(::stat(out.c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0640u) << label;
    // The converted text goes to a new file that takes over the destination's name. The other hard
    // link therefore still leads to the old EUC bytes, whereas writing in place would have changed
    // both.
    if (kind == Name::kHardLink) {
      EXPECT_EQ(ReadAll(in), kEucAa + "\n");  // the source name keeps the source
    }
    size_t entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(tree.Root())) ++entries;
    // Source and destination are one entry under the same name and two otherwise, so a leftover
    // temporary file would raise the count by one.
    EXPECT_EQ(entries, kind == Name::kSame ? 1u : 2u) << label;  // no temporary file left behind
  }
}

TEST_F(TozuriInterface, CheckWritesItsMessageToTheDestination) {
  const std::string in = tree_.Write("in.txt", kEucAa + kEucAa);
  const std::string out = tree_.Path("check.txt");
  // A check returns the number of the code found, 2 for EUC and 0 for ASCII, so 0 isn't the only
  // result that means success here.
  EXPECT_EQ(Command("c " + Quoted(in) + " " + Quoted(out)), 2);
  EXPECT_EQ(ReadAll(out), "check ok -> may be <<euc>> file.");
  EXPECT_EQ(message_[0], 'X');  // not copied into the buffer

  const std::string ascii = tree_.Write("ascii.txt", "plain text\n");
  EXPECT_EQ(Command("c " + Quoted(ascii) + " " + Quoted(out)), 0);
  EXPECT_EQ(ReadAll(out), "check ok -> may be <<ascii>> file.");

  testing::internal::CaptureStdout();
  EXPECT_EQ(Command("c " + Quoted(in)), 2);
  // On standard output the message ends with a line end; in the destination file it has none.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "check ok -> may be <<euc>> file.\n");
}

TEST_F(TozuriInterface, MessagesGoToStandardOutputWithoutBufferOrWindow) {
  testing::internal::CaptureStdout();
  EXPECT_EQ(ccCommand(nullptr, "x", nullptr, 0), -4);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "parameter error.\n");

  // The address of a local variable is enough to stand for a window, as the interface only has to
  // see that the pointer isn't null.
  int window = 0;
  EXPECT_EQ(ccSetOwnerWindow(&window), 1);
  testing::internal::CaptureStdout();
  EXPECT_EQ(ccCommand(nullptr, "x", nullptr, 0), -4);
  // With an owner window set, a message without a buffer no longer goes to standard output.
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  // The setting outlives the test, and while it lasts the message of a command without a buffer
  // stays off standard output.
  EXPECT_EQ(ccSetOwnerWindow(nullptr), 0);
}

TEST_F(TozuriInterface, StreamReading) {
  std::string text;
  // The text is 10500 bytes, 5000 characters and 500 line ends, so the 1000-byte block below needs
  // many reads.
  for (int i = 0; i < 5000; ++i) text += kEucAa + (i % 10 ? "" : "\n");
  const std::string in = tree_.Write("in.txt", text);
  int32_t status = 1;
  void* handle = ccOpen(nullptr, ("t -s " + Quoted(in)).c_str(), message_, sizeof message_, &status);
  ASSERT_NE(handle, nullptr);
  EXPECT_EQ(status, 0);
  EXPECT_EQ(ccGetType(handle), 2);  // detected before anything was read
  std::string converted;
  char block[1000];
  while (!ccIsEOF(handle)) {
    int n = ccRead(handle, block, sizeof block, nullptr);
    if (n == 0) break;
    converted.append(block, n);
  }
  EXPECT_EQ(ccGetType(handle), 2);
  // Reading on after the end is allowed and returns 0 again.
  EXPECT_EQ(ccRead(handle, block, sizeof block, nullptr), 0);
  ccClose(handle);
  std::string expected;
  for (int i = 0; i < 5000; ++i) expected += kSjisAa + (i % 10 ? "" : "\n");
  EXPECT_EQ(converted, expected);
}

// A code decided and delivered stays the stream's code: bytes that would
// have made a fresh stream binary change neither the type nor the text.
TEST_F(TozuriInterface, TheTypeStaysOnceTextWasRead) {
  std::string text;
  for (int i = 0; i < 2000; ++i) text += kEucAa + (i % 10 ? "" : "\n");
  const std::string in = tree_.Write("in.txt", text + std::string(3000, '\xFF'));
  int32_t status = 1;
  void* handle = ccOpen(nullptr, ("t -s " + Quoted(in)).c_str(), message_, sizeof message_, &status);
  ASSERT_NE(handle, nullptr);
  char block[1000];
  int first = ccRead(handle, block, sizeof block, nullptr);
  ASSERT_GT(first, 0);
  EXPECT_EQ(ccGetType(handle), 2);
  std::string converted(block, static_cast<size_t>(first));
  while (int n = ccRead(handle, block, sizeof block, nullptr)) converted.append(block, static_cast<size_t>(n));
  EXPECT_EQ(ccGetType(handle), 2);
  ccClose(handle);
  EXPECT_EQ(converted.compare(0, 2, kSjisAa), 0);  // converted from the start, not handed on as it is
  // Each kanji takes two bytes in both codes, so the converted text alone would be exactly as long
  // as its source. The extra length shows that the FF bytes also left something in the output and
  // didn't end the stream.
  EXPECT_GT(converted.size(), text.size());
}

// Bytes in memory (an archive member) read as the same bytes in a file do:
// the same type and text, also where the code is decided late and the
// conversion starts over from the first byte.
TEST_F(TozuriInterface, BytesInMemoryReadAsTheSameFile) {
  std::string lateKanji(70000, 'a');
  lateKanji += "\n" + kEucAa + "\n";
  // The last two cases give their lengths, 6 and 10, because they contain NUL bytes that would cut
  // the strings short.
  const std::string cases[] = {"", "plain ascii\n", kEucAa + "\n" + kEucAa, lateKanji,
                               "\x1B$B0!\x1B(B jis\n", "\xEF\xBB\xBFutf8 \xE4\xBA\x9C\n",
                               std::string("\xFF\xFEa\0b\0", 6), std::string("bin\0ary\0\xFF\xFE", 10)};
  // Reads a stream to its end and returns the type it reports afterwards, so the comparison below
  // covers the type after reading as well as the one before.
  auto readAll = [](void* handle, std::string& text) {
    char block[777];
    while (int n = ccRead(handle, block, sizeof block, nullptr)) text.append(block, static_cast<size_t>(n));
    return ccGetType(handle);
  };
  for (const std::string& bytes : cases) {
    const std::string in = tree_.Write("case.txt", bytes);
    int32_t status = 1;
    void* file = ccOpen(nullptr, ("t -s " + Quoted(in)).c_str(), message_, sizeof message_, &status);
    ASSERT_NE(file, nullptr);
    // The quoted name only completes the command line; the bytes come from the pointer and size,
    // and no file of that name is written.
    void* memory = ccOpenBytes(nullptr, "t -s \"member\"", bytes.data(), bytes.size(), message_, sizeof message_, &status);
    ASSERT_NE(memory, nullptr) << bytes;
    EXPECT_EQ(status, 0);
    EXPECT_EQ(ccGetType(memory), ccGetType(file)) << bytes;
    std::string fromFile, fromMemory;
    EXPECT_EQ(readAll(memory, fromMemory), readAll(file, fromFile)) << bytes;
    EXPECT_EQ(fromMemory, fromFile) << bytes;
    EXPECT_EQ(ccIsEOF(memory), ccIsEOF(file));
    ccClose(file);
    ccClose(memory);
  }
  // A line that is no stream's is refused as ccOpen refuses it.
  int32_t status = 0;
  // A second name would be a destination, which a stream from memory can't have either. Status is
  // 0 beforehand, so the check below proves that it was set.
  EXPECT_EQ(ccOpenBytes(nullptr, "t -s \"a\" \"b\"", "x", 1, message_, sizeof message_, &status), nullptr);
  EXPECT_NE(status, 0);
}

TEST_F(TozuriInterface, NullHandles) {
  char block[16];
  EXPECT_EQ(ccRead(nullptr, block, sizeof block, nullptr), 0);
  EXPECT_EQ(ccIsEOF(nullptr), 0);
  EXPECT_EQ(ccGetType(nullptr), 0);
  EXPECT_EQ(ccClose(nullptr), 0);
  TozuriMemberRecord record;
  // -1 is also what ccFindNext returns after the last member, so a loop over members ends at once
  // for a null view.
  EXPECT_EQ(ccFindFirst(nullptr, "*", &record), -1);
}

TEST_F(TozuriInterface, ArchiveViewListsFourMembersInOrder) {
  const std::string in = tree_.Write("a.txt", kEucAa + kEucAa);
  EXPECT_EQ(ccOpenArchive(nullptr, tree_.Path("missing").c_str(), 0), nullptr);
  void* view = ccOpenArchive(nullptr, in.c_str(), 0);
  ASSERT_NE(view, nullptr);
  TozuriMemberRecord record;
  // The members follow the code numbers 1 to 4. Their ratios come from the same four bytes as in
  // the engine's check test: 100 for EUC and 50 for Shift_JIS.
  const char* suffixes[] = {".jis", ".euc", ".sjis", ".utf8"};
  const int ratios[] = {0, 100, 50, 0};
  for (int i = 0; i < 4; ++i) {
    ASSERT_EQ(i == 0 ? ccFindFirst(view, "*", &record) : ccFindNext(view, &record), 0);
    EXPECT_EQ(std::string(record.fileName), in + suffixes[i]);
    EXPECT_EQ(record.ratio, ratios[i]);
    // The size is that of the source file and is the same for all four members.
    EXPECT_EQ(record.originalSize, 4u);
    EXPECT_NE(record.date, 0);
  }
  EXPECT_EQ(ccFindNext(view, &record), -1);
  // The view can be listed again without being reopened, even after the end was reached.
  EXPECT_EQ(ccFindFirst(view, "*", &record), 0);  // starts over
  EXPECT_EQ(std::string(record.fileName), in + ".jis");
  EXPECT_EQ(ccCloseArchive(view), 0);
}

int pumped = 0;
// Set by the pump while a conversion is under way, since ccGetRunning is back at 0 by the time
// ccCommand has returned.
int runningSeen = 0;
// The count comes through the context pointer, which shows that the pointer given to
// ccSetMessagePump reaches the callback unchanged.
void CountingPump(void* context) {
  ++*static_cast<int*>(context);
  runningSeen = ccGetRunning();
}

TEST_F(TozuriInterface, BackgroundModeCallsTheHostPump) {
  const std::string in = tree_.Write("in.txt", kEucAa + "\n");
  const std::string out = tree_.Path("out.txt");
  ccSetMessagePump(CountingPump, &pumped);
  ccSetBackGroundMode(0);
  EXPECT_EQ(Command("t -s " + Quoted(in) + " " + Quoted(out)), 0);
  // A registered pump alone has no effect; it is called only once background mode is on.
  EXPECT_EQ(pumped, 0);
  ccSetBackGroundMode(1);
  EXPECT_EQ(Command("t -s " + Quoted(in) + " " + Quoted(out)), 0);
  EXPECT_GT(pumped, 0);
  EXPECT_EQ(runningSeen, 1);
  EXPECT_EQ(ccGetRunning(), 0);
  ccSetBackGroundMode(0);
  // Taking the pump out keeps later commands from calling back into this test's counters.
  ccSetMessagePump(nullptr, nullptr);
}

TEST_F(TozuriInterface, OnlyTheInterfaceIsExported) {
  // The library this test is linked with, opened once more by its path.
  Dl_info info{};
  // dladdr names the file that ccGetVersion was loaded from, so the test looks into the library it
  // really runs with, wherever that was built.
  ASSERT_NE(::dladdr(reinterpret_cast<void*>(&ccGetVersion), &info), 0);
  platform::Library library;
  ASSERT_TRUE(library.LoadPath(info.dli_fname));
  for (const char* name : {"ccGetVersion", "ccCommand", "ccOpen", "ccRead", "ccIsEOF", "ccClose", "ccGetType",
                           "ccGetRunning", "ccSetBackGroundMode", "ccSetOwnerWindow", "ccSetMessagePump",
                           "ccCheckArchive", "ccGetFileCount", "ccOpenArchive", "ccCloseArchive", "ccFindFirst",
                           "ccFindNext"})
    EXPECT_NE(library.Symbol(name), nullptr) << name;
  // These are the mangled names of C++ functions inside the library, which must stay hidden. When
  // one of them is renamed or gets other parameters, change the string too: a name that no longer
  // exists also yields null and the test would prove nothing.
  EXPECT_EQ(library.Symbol("_ZN6tozuri7LibraryEv"), nullptr);
  EXPECT_EQ(library.Symbol("_ZN6tozuri14GaijiEucToSjisEt"), nullptr);
}

// The bundled samples hold one text in every code.
TEST_F(TozuriInterface, SamplesConvertToTheSameShiftJis) {
  // KELPRA_SOURCE must be set to the source folder before the test runs, because std::string can't
  // be built from the null pointer that getenv returns for an unknown variable.
  const std::string samples = std::string(std::getenv("KELPRA_SOURCE")) + "/samples/codes/";
  const std::string sjis = ReadAll(samples + "sample-sjis.txt");
  // Guards the comparisons below: with an empty reference, empty outputs would count as equal.
  ASSERT_FALSE(sjis.empty());
  const struct {
    const char* file;
    int code;
  } cases[] = {{"sample-jis.txt", 1}, {"sample-euc.txt", 2}, {"sample-sjis.txt", 3}, {"sample-utf8.txt", 4}};
  for (const auto& c : cases) {
    const std::string out = tree_.Path(std::string(c.file) + ".sjis");
    EXPECT_EQ(Command("t -s " + Quoted(samples + c.file) + " " + Quoted(out)), 0);
    EXPECT_EQ(ReadAll(out), sjis) << c.file;
    // The check writes its message over the converted text, so it has to come after the
    // comparison. Its result is the number of the code, 1 to 4.
    EXPECT_EQ(Command("c " + Quoted(samples + c.file) + " " + Quoted(out)), c.code) << c.file;
  }
}

}  // namespace
