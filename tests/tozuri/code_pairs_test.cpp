// The tozuri command over one text in every code it reads (the Python test
// suite's samples, tests/fixtures/cjkencodings/): every input code reaches
// every output code, byte for byte as nkf converts it, and the check names
// each code.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/xdg.h"
#include "tests/support/run_command.h"

namespace {

struct Sample {
  const char* file;
  const char* nkfInput;  // nkf's switch for the sample's code
  const char* checkName;
};

const Sample kSamples[] = {
    {"euc_jp.txt", "-E", "euc"},           {"iso2022_jp.txt", "-J", "jis"},
    {"shift_jis.txt", "-S", "shift-jis"},  {"utf8.txt", "-W", "utf-8"},
    {"utf16le.txt", "-W16L", "utf-16le"},  {"utf16be.txt", "-W16B", "utf-16be"},
    {"utf16le-bom.txt", "-W16L", "utf-16le"}, {"utf16be-bom.txt", "-W16B", "utf-16be"},
};

std::string Fixture(const char* name) {
  return std::string(std::getenv("KELPRA_SOURCE")) + "/tests/fixtures/cjkencodings/" + name;
}

std::string Tozuri(const std::string& arguments) {
  return testing_support::RunCommand("'" + platform::ExecutableFolder() + "/tozuri' " + arguments).out;
}

TEST(TozuriCodePairs, EveryCodeReachesEveryOutputCodeAsNkfConvertsIt) {
  ASSERT_FALSE(testing_support::RunCommand("nkf --version").out.empty()) << "nkf is needed";
  const struct {
    const char* tozuri;
    const char* nkf;
  } outputs[] = {{"-j", "-j"}, {"-e", "-e"}, {"-s", "-s"}, {"-u", "-w"}};
  for (const Sample& sample : kSamples) {
    const std::string path = "'" + Fixture(sample.file) + "'";
    for (const auto& output : outputs) {
      const std::string expected =
          testing_support::RunCommand(std::string("nkf -x ") + sample.nkfInput + " " + output.nkf + " " + path).out;
      ASSERT_FALSE(expected.empty()) << sample.file;
      EXPECT_EQ(Tozuri(std::string("t ") + output.tozuri + " " + path), expected)
          << sample.file << " " << output.tozuri;
    }
  }
}

TEST(TozuriCodePairs, CheckNamesEveryCode) {
  for (const Sample& sample : kSamples)
    EXPECT_EQ(Tozuri("c '" + Fixture(sample.file) + "'"),
              std::string("check ok -> may be <<") + sample.checkName + ">> file.\n")
        << sample.file;
}

}  // namespace
