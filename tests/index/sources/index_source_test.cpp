// Index sources as written in settings and on the command line, the words
// that reach ssh and the server, and the path map.
#include <gtest/gtest.h>

#include <algorithm>

#include "kelpra/index/sources/index_server.h"
#include "kelpra/index/sources/index_source.h"
#include "kelpra/index/sources/source_settings.h"
#include "tests/support/temp_tree.h"

namespace {

using kindex::CIndexSource;

TEST(IndexSource, ReadsEachFormAndRefusesWhatAShellWouldRead) {
  // For a refused text only valid counts; the fields after it are fillers that are not compared.
  struct Case {
    const char* text;
    bool valid;
    CIndexSource::Kind kind;
    // Without the brackets of an IPv6 address, but with the user of an ssh source: me@fs1 stays
    // whole.
    const char* host;
    unsigned port;
    const char* path;
  };
  // Ports run from 1 to 65535, so 0 and 65536 are refused, as is 12x with its trailing letter. A
  // host that starts with a dash could be taken for an option by ssh. An ssh path must be
  // absolute, without spaces or shell characters, and no part of it may start with a dash, as in
  // /srv/-x.
  const Case cases[] = {
      {"tcp:fs1:33333", true, CIndexSource::Kind::kTcp, "fs1", 33333, ""},
      {"tcp:[::1]:7000", true, CIndexSource::Kind::kTcp, "::1", 7000, ""},
      {"tcp:fs1.example.jp:1", true, CIndexSource::Kind::kTcp, "fs1.example.jp", 1, ""},
      {"ssh:me@fs1:/srv/kelpra/index", true, CIndexSource::Kind::kSsh, "me@fs1", 0, "/srv/kelpra/index"},
      {"/home/me/.local/share/kelpra/index", true, CIndexSource::Kind::kLocal, "", 0, "/home/me/.local/share/kelpra/index"},
      {"tcp:fs1", false, {}, "", 0, ""},
      {"tcp:fs1:0", false, {}, "", 0, ""},
      {"tcp:fs1:65536", false, {}, "", 0, ""},
      {"tcp:fs1:12x", false, {}, "", 0, ""},
      {"tcp:-fs1:33333", false, {}, "", 0, ""},
      {"ssh:fs1", false, {}, "", 0, ""},
      {"ssh:-oProxyCommand=touch:/srv/index", false, {}, "", 0, ""},
      {"ssh:fs1:relative/index", false, {}, "", 0, ""},
      {"ssh:fs1:/srv/index;rm -rf /", false, {}, "", 0, ""},
      {"ssh:fs1:/srv/my index", false, {}, "", 0, ""},
      {"ssh:fs1:/srv/$(id)", false, {}, "", 0, ""},
      {"ssh:fs1:/srv/-x", false, {}, "", 0, ""},
      {"ssh:f s1:/srv/index", false, {}, "", 0, ""},
      {"relative/index", false, {}, "", 0, ""},
      {"", false, {}, "", 0, ""},
  };
  for (const Case& c : cases) {
    CIndexSource source;
    std::string why;
    // The reason is printed with the text, so a form refused by mistake says why.
    ASSERT_EQ(kindex::ParseIndexSource(c.text, source, why), c.valid) << c.text << ": " << why;
    if (!c.valid) {
      EXPECT_FALSE(why.empty()) << c.text;
      continue;
    }
    EXPECT_EQ(source.kind, c.kind) << c.text;
    EXPECT_EQ(source.host, c.host) << c.text;
    EXPECT_EQ(source.port, c.port) << c.text;
    EXPECT_EQ(source.path, c.path) << c.text;
    // The name is the text as written, brackets and port included, not one rebuilt from the parsed
    // fields.
    EXPECT_EQ(source.name, c.text);
  }
}

TEST(IndexSource, ShowsServersPathsBehindTheHost) {
  CIndexSource source;
  std::string why;
  ASSERT_TRUE(kindex::ParseIndexSource("tcp:fs1:33333", source, why));
  // The port is left out: tcp:fs1:33333 lists its paths as fs1:/...
  EXPECT_EQ(source.PathPrefix(), "fs1:");
  // Parsed into the same object, so nothing of fs1 may show through in the local source's prefix.
  ASSERT_TRUE(kindex::ParseIndexSource("/var/index", source, why));
  EXPECT_EQ(source.PathPrefix(), "");
}

TEST(IndexSource, RunsTheServerThroughSshAsSeparateWords) {
  CIndexSource source;
  std::string why;
  ASSERT_TRUE(kindex::ParseIndexSource("ssh:me@fs1:/srv/index", source, why));
  // The variable puts another program in the place of ssh; a value left in the environment would
  // fail the check of the default.
  unsetenv("KELPRA_SSH");
  kindex::CCommandWords command = kindex::SshCommand(source);
  EXPECT_EQ(command.program, "ssh");
  // The -- ends ssh's options before the host. ssh joins the words after the host into one line
  // for the remote shell, which is why parsing refuses paths that such a shell would split or
  // expand.
  EXPECT_EQ(command.words, (std::vector<std::string>{"--", "me@fs1", "xapian-progsrv", "/srv/index"}));
}

TEST(IndexServer, ServesReadOnlyOnTheNamedAddressOnly) {
  kindex::CCommandWords command;
  std::string why;
  ASSERT_TRUE(kindex::ServerCommand("/srv/index", kindex::kDefaultListen, command, why)) << why;
  EXPECT_EQ(command.program, "xapian-tcpsrv");
  EXPECT_EQ(command.words,
            (std::vector<std::string>{"--interface", "127.0.0.1", "--port", "33333", "--quiet", "--", "/srv/index"}));
  // xapian-tcpsrv takes writes only when given this switch.
  EXPECT_EQ(std::count(command.words.begin(), command.words.end(), "--writable"), 0);

  // Unlike an ssh source's path, a folder with a leading dash and a space is accepted here and
  // stays one word, after the -- that ends the options.
  ASSERT_TRUE(kindex::ServerCommand("-odd folder", "192.0.2.7:4000", command, why));
  EXPECT_EQ(command.words[1], "192.0.2.7");
  EXPECT_EQ(command.words.back(), "-odd folder");
  // Both a host and a numeric port are needed; a port alone does not fall back to a default
  // address.
  for (const char* listen : {"", "33333", "host:", "host:port", ":33333", "a b:1"})
    EXPECT_FALSE(kindex::ServerCommand("/srv/index", listen, command, why)) << listen;
}

TEST(SourceSettings, MapsTheLongestShareAndKeepsWhatNoShareHolds) {
  // A mapping may be written with or without the closing slash; the mapped paths come out the same
  // way.
  std::vector<kindex::CPathMapping> mappings{
      {"fs1:/srv/share", "/mnt/share"}, {"fs1:/srv/share/deep/", "/mnt/deep/"}, {"fs2:/data", "/net/fs2"}};
  struct Case {
    const char* path;
    const char* mapped;
  };
  // The deep path lies under both fs1 mappings and takes the longer one, though it is listed
  // second: /mnt/deep/c.txt, not /mnt/share/deep/c.txt. A share matches only at a folder's end, so
  // /srv/shared is not under /srv/share and comes back unchanged.
  const Case cases[] = {
      {"fs1:/srv/share/a/b.txt", "/mnt/share/a/b.txt"},
      {"fs1:/srv/share/deep/c.txt", "/mnt/deep/c.txt"},
      {"fs1:/srv/share", "/mnt/share"},
      {"fs1:/srv/shared/x.txt", "fs1:/srv/shared/x.txt"},
      {"fs2:/data/y.pdf", "/net/fs2/y.pdf"},
      {"fs3:/data/y.pdf", "fs3:/data/y.pdf"},
  };
  for (const Case& c : cases) EXPECT_EQ(kindex::MappedPath(c.path, mappings), c.mapped) << c.path;
}

TEST(SourceSettings, KeepsSourcesAndMappingsInKelpraIni) {
  testing_support::TempTree home;
  platform::Profile settings(home.Path("kelpra.ini"));
  kindex::CSourceSettings written{{"tcp:fs1:33333", "ssh:fs2:/srv/index"}, {{"fs1:/srv/share", "/mnt/share"}}};
  ASSERT_TRUE(kindex::SaveSourceSettings(settings, written));
  kindex::CSourceSettings read = kindex::LoadSourceSettings(settings);
  // Compares the order of the sources too, not only which ones came back.
  EXPECT_EQ(read.sources, written.sources);
  ASSERT_EQ(read.mappings.size(), 1u);
  EXPECT_EQ(read.mappings[0].from, "fs1:/srv/share");
  EXPECT_EQ(read.mappings[0].to, "/mnt/share");
}

}  // namespace

namespace {

TEST(SourceSettings, RefusesWhatTheDiveCouldNotUseAndNamesIt) {
  struct Case {
    kindex::CSourceSettings settings;
    const char* refusal;  // the start of it; empty: accepted
  };
  // A refusal starts with the entry at fault, even when a good one stands before it, as with
  // tcp:fs1:http. A mapping is named by its from path; when that is empty there is nothing to
  // name, and the refusal starts with the reason.
  const Case cases[] = {
      {{{"tcp:fs1:33333", "ssh:fs2:/srv/index", "/var/index"}, {{"fs1:/srv/share", "/mnt/share"}}}, ""},
      {{{}, {}}, ""},
      {{{"tcp:fs1:33333", "tcp:fs1:http"}, {}}, "tcp:fs1:http: not a port: http"},
      {{{"ssh:fs1:index"}, {}}, "ssh:fs1:index: the server's path must be absolute"},
      {{{"ssh:fs1:/srv/a;rm"}, {}}, "ssh:fs1:/srv/a;rm: the server's path must be absolute"},
      {{{"index"}, {}}, "index: an index source is"},
      {{{}, {{"", "/mnt/share"}}}, "a path map needs the path a source lists"},
      {{{}, {{"fs1:/srv/share", "mnt/share"}}}, "fs1:/srv/share: a path map leads to an absolute folder"},
      {{{}, {{"fs1:/srv/share", ""}}}, "fs1:/srv/share: a path map leads to an absolute folder"},
  };
  for (const Case& c : cases) {
    std::string refusal = kindex::SettingsRefusal(c.settings);
    // Each string starts with the empty one, so an accepted row needs the exact comparison;
    // starts_with would let any refusal pass.
    if (*c.refusal == '\0')
      EXPECT_EQ(refusal, "");
    else
      EXPECT_TRUE(refusal.starts_with(c.refusal)) << refusal;
  }
}

}  // namespace
