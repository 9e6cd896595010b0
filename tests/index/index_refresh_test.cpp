// A refresh stopped while it reads an archive keeps no stamp of it: the
// next refresh reads the archive whole, rather than taking what was read
// of it for all it holds.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "kelpra/common/dive_state.h"
#include "kelpra/common/ui_hooks.h"
#include "kelpra/index/index_database.h"
#include "kelpra/index/index_refresh.h"
#include "kelpra/shell/kelpra_app.h"
#include "tests/shell/settings_env.h"

namespace {

namespace fs = std::filesystem;

// Stops the dive, as Esc does, once a name holding chain is shown.
class CStopAtMember : public CUiHooks {
 public:
  explicit CStopAtMember(std::string chain) : chain_(std::move(chain)) {}
  // Stays true once set, so names shown after the match cannot clear it before the next pump.
  void SetPaneName(int, std::string_view name) override { reached_ = reached_ || name.find(chain_) != name.npos; }
  bool PumpOneEvent() override {
    // The stop waits for the first pump after the matching name, and repeats at later pumps while
    // stop_ holds.
    if (reached_ && stop_) SetDiveRunning(false);
    return true;
  }
  bool reached_ = false;
  bool stop_ = true;

 private:
  std::string chain_;
};

TEST(IndexRefresh, AStopInsideAnArchiveKeepsNoStampOfItAndTheNextRefreshReadsItWhole) {
  testing_support::SettingsEnvironment env;
  std::string area = env.tree.Path("area/");
  env.tree.Write("area/a.txt", "検索\n");
  fs::copy_file(std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/archives/plain.tar", area + "plain.tar");
  CKelpraApp app;
  app.Startup({.settingsWrite = CSettingsWrite::kOnlyWhenMissing});
  // The > joins an archive to its member, so the archive's own path does not match and the stop
  // comes only once a member of plain.tar is shown.
  CStopAtMember hooks("plain.tar>");
  InstallUiHooks(&hooks);
  CDiveRequest request = app.FindDialog().request;
  request.area.SetPath(area);
  request.areaPaths = {area};
  std::string folder = env.tree.Path("db");
  kindex::CRefreshCounts counts;
  {
    // The writer ends with this block, before the index is opened for reading.
    kindex::CIndexWriter writer(folder);
    kindex::CIndexRefresh refresh(writer, app.Driver());
    EXPECT_FALSE(refresh.Run(request, app.DiveOptions().readSize, counts));
  }
  // Without this, a refresh that failed before it came to the archive would pass the checks below
  // too.
  EXPECT_TRUE(hooks.reached_);
  {
    kindex::CIndexDatabase index(folder);
    kindex::CStampMap stamps = index.Stamps();
    EXPECT_EQ(stamps.count(area + "plain.tar"), 0u);
    std::string text;
    EXPECT_FALSE(index.StoredText(area + "plain.tar>hello.txt", text));
  }
  // reached_ is still true from the first run; clearing stop_ is what lets the same hooks run
  // through.
  hooks.stop_ = false;
  {
    kindex::CIndexWriter writer(folder);
    kindex::CIndexRefresh refresh(writer, app.Driver());
    EXPECT_TRUE(refresh.Run(request, app.DiveOptions().readSize, counts));
  }
  kindex::CIndexDatabase index(folder);
  EXPECT_EQ(index.Stamps().count(area + "plain.tar"), 1u);
  for (const char* member : {"plain.tar>hello.txt", "plain.tar>dir/sub/note.txt"}) {
    std::string text;
    EXPECT_TRUE(index.StoredText(area + member, text)) << member;
  }
  // hooks is a local, so it is taken out before it goes; the checks above are all EXPECT, so a
  // failed one still gets here.
  InstallUiHooks(nullptr);
  app.Exit();
}

}  // namespace
