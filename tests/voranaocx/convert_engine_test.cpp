/*
 * Checks how the engine picks a converter for a file, what it returns when conversion fails, and
 * when it uses the cache. The converters are small lambdas that return a prefix plus the file's
 * content or extension, so the result shows which one ran and what it was given. Each Run of the
 * fixture builds a new engine, so whatever carries over between two calls lives outside the engine
 * object: the cache folder and the busy flag.
 */
#include "voranaocx/engine/convert_engine.h"

#include <gtest/gtest.h>

#include <new>

#include "platform/fs.h"
#include "tests/voranaocx/engine_fixture.h"
#include "voranaocx/text/text_reader.h"

namespace voranaocx {
namespace {

class ConvertEngineTest : public voranaocx_test::EngineFixture {
 protected:
  void SetUp() override {
    converters_.Set(FormatKind::kText, [](const ConverterInput& in) { return "text:" + ReadWholeOpenFile(in.file); });
    converters_.Set(FormatKind::kWord, [](const ConverterInput& in) { return "word:" + in.extension; });
  }
};

TEST_F(ConvertEngineTest, DispatchesByExtension) {
  struct Case {
    const char* name;
    const char* expected;
  } cases[] = {
      {"a.txt", "text:body"},
      {"noext", "text:body"},
      {"dir.d/noext", "text:body"},
      {"REPORT.DOC", "word:doc"},
      {"a.exe", ""},             // never converted
      {"b.ZIP", ""},
      {"c.xls", ""},             // no converter for the kind yet
  };
  // The upper-case REPORT.DOC yields "word:doc", so the converter is handed the extension in lower
  // case. A dot in a folder name doesn't count as one: dir.d/noext is read as text.
  for (const Case& c : cases) EXPECT_EQ(Run(tree_.Write(c.name, "body")), c.expected) << c.name;
}

TEST_F(ConvertEngineTest, MailDefinitionWithTypeOverridesNeverConvertList) {
  std::string mailFolder = tree_.Folder("Mail/inbox");
  // Must be written before Run, whose new engine is given this path. RootPath limits the
  // definition to the inbox, so the .exe one level up is still refused although ext=* would match
  // it.
  tree_.Write("maildef.ini", "[Inbox]\ntype=1\nRootPath=" + mailFolder + "\next=*\n");
  EXPECT_EQ(Run(tree_.Write("Mail/inbox/00001.exe", "mail")), "text:mail");
  EXPECT_EQ(Run(tree_.Write("Mail/other.exe", "mail")), "");
}

TEST_F(ConvertEngineTest, MailDefinitionWithoutTypeDoesNotOverride) {
  tree_.Write("maildef.ini", "[Inbox]\ntype=0\next=exe\n");
  EXPECT_EQ(Run(tree_.Write("a.exe", "mail")), "");
}

TEST_F(ConvertEngineTest, FailuresGiveTheEmptyText) {
  converters_.Set(FormatKind::kExcel, [](const ConverterInput&) -> std::string { throw ConvertFailure("damaged"); });
  // An exception that isn't a ConvertFailure must also end as the empty text and not reach the
  // caller.
  converters_.Set(FormatKind::kPowerPoint, [](const ConverterInput&) -> std::string { throw std::bad_alloc(); });
  EXPECT_EQ(Run(tree_.Write("a.xls", "x")), "");
  EXPECT_EQ(Run(tree_.Write("a.ppt", "x")), "");
  // The busy flag was cleared on the way out.
  EXPECT_EQ(Run(tree_.Write("a.txt", "ok")), "text:ok");
}

TEST_F(ConvertEngineTest, NestedCallReturnsEmpty) {
  std::string inner = tree_.Write("inner.txt", "inner");
  std::string nested = "<not run>";
  converters_.Set(FormatKind::kExcel, [&](const ConverterInput&) {
    // This second engine starts while the first is still inside its converter and gives up at
    // once. The initial "<not run>" tells that empty result from a lambda that was never called.
    nested = Run(inner);
    return std::string("outer");
  });
  EXPECT_EQ(Run(tree_.Write("a.xls", "x")), "outer");
  EXPECT_EQ(nested, "");
  EXPECT_EQ(Run(inner), "text:inner");
}

class ConvertEngineCacheTest : public voranaocx_test::EngineFixture {
 protected:
  void SetUp() override {
    converters_.Set(FormatKind::kPdf, [this](const ConverterInput& in) {
      // Counts real conversions: a repeated call that leaves the count unchanged was answered from
      // the cache.
      ++pdfRuns_;
      return "pdf:" + ReadWholeOpenFile(in.file);
    });
  }
  int pdfRuns_ = 0;
};

TEST_F(ConvertEngineCacheTest, SecondCallIsServedFromTheCache) {
  std::string pdf = tree_.Write("a.pdf", "one");
  EXPECT_EQ(Run(pdf, true), "pdf:one");
  EXPECT_EQ(Run(pdf, true), "pdf:one");
  EXPECT_EQ(pdfRuns_, 1);
}

TEST_F(ConvertEngineCacheTest, ChangedFileMisses) {
  std::string pdf = tree_.Write("a.pdf", "one");
  EXPECT_EQ(Run(pdf, true), "pdf:one");
  // Same path, but the content grows from 3 bytes to 14, so the path alone must not decide a hit.
  tree_.Write("a.pdf", "second version");
  EXPECT_EQ(Run(pdf, true), "pdf:second version");
  EXPECT_EQ(pdfRuns_, 2);
}

TEST_F(ConvertEngineCacheTest, CacheOffNeverTouchesTheFolder) {
  std::string pdf = tree_.Write("a.pdf", "one");
  EXPECT_EQ(Run(pdf, false), "pdf:one");
  EXPECT_EQ(Run(pdf, false), "pdf:one");
  EXPECT_EQ(pdfRuns_, 2);
  EXPECT_FALSE(platform::FolderExists(tree_.Path("cache")));
}

TEST_F(ConvertEngineCacheTest, EmptyResultsAreNotKept) {
  // Replaces the converter from SetUp. An empty text may come from a failure, so it's converted
  // again on the next call, giving two runs.
  converters_.Set(FormatKind::kPdf, [this](const ConverterInput&) {
    ++pdfRuns_;
    return std::string();
  });
  std::string pdf = tree_.Write("a.pdf", "one");
  EXPECT_EQ(Run(pdf, true), "");
  EXPECT_EQ(Run(pdf, true), "");
  EXPECT_EQ(pdfRuns_, 2);
}

}  // namespace
}  // namespace voranaocx
