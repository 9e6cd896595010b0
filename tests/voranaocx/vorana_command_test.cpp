// The vorana command, run as a user runs it.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/codepage.h"
#include "platform/file.h"
#include "platform/xdg.h"
#include "tests/support/run_command.h"
#include "tests/support/temp_tree.h"
#include "tests/voranaocx/office_fixtures.h"

namespace {

using testing_support::CommandRun;

// The command's standard output and exit status; arguments are quoted for
// the shell popen uses.
// With errors named, the standard error goes to that file.
CommandRun Vorana(const std::vector<std::string>& arguments, const std::string& errors = {}) {
  std::string command = "'" + platform::ExecutableFolder() + "/vorana'";
  for (const std::string& argument : arguments) command += " '" + argument + "'";
  if (!errors.empty()) command += " 2>'" + errors + "'";
  return testing_support::RunCommand(command);
}

std::string ReadAll(const std::string& path) {
  std::string text;
  platform::ReadWholeFile(path, text);
  return text;
}

class VoranaCommandTest : public ::testing::Test {
 protected:
  // No registration of the user's reaches the command: it uses the library beside it.
  void SetUp() override { ::setenv("XDG_CONFIG_HOME", tree_.Path("config").c_str(), 1); }
  void TearDown() override { ::unsetenv("XDG_CONFIG_HOME"); }

  testing_support::TempTree tree_;
  std::string sjis_ = tree_.Write("s.txt", platform::Utf8ToCp932("日本語\n"));
  std::string html_ = tree_.Write("p.html", "<html><body><p>Hello <ruby>字<rt>じ</rt></ruby></p></body></html>");
};

// UTF-8 with LF line ends, as Linux tools write text; --sjis keeps the
// control's bytes, CR LF included.
TEST_F(VoranaCommandTest, PrintsUtf8) {
  CommandRun run = Vorana({sjis_, html_});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "日本語\nHello 字（じ）\n");
}

// A damaged stream is told naming the document it is in.
TEST_F(VoranaCommandTest, ADamagedStreamIsToldWithItsDocument) {
  const std::string body = "not zlib data at all";
  const std::string objects[] = {
      "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [3 0 R] /Count 1 >>",
      "<< /Type /Page /Parent 2 0 R /Contents 4 0 R >>",
      "<< /Length " + std::to_string(body.size()) + " /Filter /FlateDecode >>\nstream\n" + body + "\nendstream"};
  std::string pdf = "%PDF-1.4\n";
  std::string xref = "xref\n0 5\n0000000000 65535 f \n";
  for (size_t i = 0; i < std::size(objects); ++i) {
    char entry[24];
    std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", pdf.size());
    xref += entry;
    pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
  }
  size_t start = pdf.size();
  pdf += xref + "trailer\n<< /Size 5 /Root 1 0 R >>\nstartxref\n" + std::to_string(start) + "\n%%EOF\n";
  std::string path = tree_.Write("bad stream.pdf", pdf);
  std::string errors = tree_.Path("errors");
  Vorana({path}, errors);
  EXPECT_EQ(ReadAll(errors), "vorana: " + path + ": inflate: incorrect header check\n");
}

TEST_F(VoranaCommandTest, PrintsWordRtfAndPowerPointText) {
  using voranaocx_test::OfficeFixturePath;
  CommandRun run = Vorana({OfficeFixturePath("word95.doc"), OfficeFixturePath("sjis.rtf"),
                           OfficeFixturePath("text_content.ppt")});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, "ワード95の文書です。\n全文検索\tテスト ABC\n"
                     "手書きのRTF\n表ソの字\n照合ＤＸ\nリンク\n日本\n"
                     "そのままの文字\n");
}

TEST_F(VoranaCommandTest, SjisAndRubyOptions) {
  CommandRun run = Vorana({"--sjis", "--ruby", "2", html_});
  EXPECT_EQ(run.status, 0);
  EXPECT_EQ(run.out, platform::Utf8ToCp932("Hello 字《じ》\r\n"));
}

// A never-converted kind and binary data of no document kind (a program)
// give no text.
TEST_F(VoranaCommandTest, EmptyTextPrintsNothingAndFails) {
  const std::string program = tree_.Write("ls", std::string("\x7F" "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0\x02\0\x3E\0", 20) + "text");
  for (const std::string& empty : {tree_.Write("a.exe", "MZ"), program}) {
    CommandRun run = Vorana({empty, sjis_});
    EXPECT_EQ(run.status, 1) << empty;
    EXPECT_EQ(run.out, "日本語\n") << empty;
  }
}

TEST_F(VoranaCommandTest, UnreadableFilesAreNamedWithTheReason) {
  const std::string missing = tree_.Path("missing.txt");
  const std::string folder = tree_.Folder("folder");
  const std::string errors = tree_.Path("stderr.txt");
  CommandRun run = Vorana({missing, folder, sjis_}, errors);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "日本語\n");
  EXPECT_EQ(ReadAll(errors), "vorana: " + missing + ": No such file or directory\nvorana: " + folder + ": Is a directory\n");
  if (::geteuid() != 0) {  // root reads every file
    const std::string locked = tree_.Write("locked.txt", "x");
    ASSERT_EQ(::chmod(locked.c_str(), 0), 0);
    EXPECT_EQ(Vorana({locked}, errors).status, 1);
    EXPECT_EQ(ReadAll(errors), "vorana: " + locked + ": Permission denied\n");
  }
}

TEST_F(VoranaCommandTest, HelpGoesToStandardOutput) {
  for (const char* help : {"-h", "--help"}) {
    const std::string errors = tree_.Path("stderr.txt");
    CommandRun run = Vorana({help}, errors);
    EXPECT_EQ(run.status, 0) << help;
    EXPECT_TRUE(run.out.starts_with("usage: vorana ")) << help;
    EXPECT_NE(run.out.find("-h, --help"), std::string::npos) << help;
    EXPECT_EQ(ReadAll(errors), "") << help;
  }
}

// The saved samples: an ISO-2022-JP subject is decoded; a web archive keeps
// its header lines apart and its angle-bracket texts.
TEST_F(VoranaCommandTest, SampleMailAndWebArchive) {
  const std::string samples = std::string(std::getenv("KELPRA_SOURCE")) + "/samples/docs/";
  CommandRun mail = Vorana({samples + "mail.eml"});
  EXPECT_EQ(mail.status, 0);
  EXPECT_NE(mail.out.find("Subject: 会議のお知らせ\n"), std::string::npos) << mail.out;
  EXPECT_NE(mail.out.find("来週の会議は第二会議室で行います。"), std::string::npos);
  CommandRun archive = Vorana({samples + "archive.mht"});
  EXPECT_EQ(archive.status, 0);
  EXPECT_TRUE(archive.out.starts_with("From: <Saved by a web browser>\nSubject: 保存したページ\nMIME-Version: 1.0\n"))
      << archive.out;
  EXPECT_NE(archive.out.find("\nThis is a multi-part message in MIME format.\n"), std::string::npos);
  EXPECT_NE(archive.out.find("\n保存したページ\nウェブアーカイブの本文です。\n"), std::string::npos) << archive.out;
}

TEST_F(VoranaCommandTest, UsageErrors) {
  EXPECT_EQ(Vorana({}).status, 2);
  EXPECT_EQ(Vorana({"--ruby", "x", sjis_}).status, 2);
  EXPECT_EQ(Vorana({"--bogus", sjis_}).status, 2);
}

}  // namespace
