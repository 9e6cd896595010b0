// An engine over a temporary folder, with converters the test controls.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "tests/support/temp_tree.h"
#include "voranaocx/engine/convert_engine.h"

namespace voranaocx_test {

class EngineFixture : public ::testing::Test {
 protected:
  voranaocx::EngineSettings Settings(bool cache = false) const {
    voranaocx::EngineSettings settings;
    settings.cache = cache;
    settings.mailDefPath = tree_.Path("maildef.ini");
    settings.cacheFolder = tree_.Path("cache");
    return settings;
  }

  // Converts the file at path with a fresh engine, as each control call does.
  std::string Run(const std::string& path, bool cache = false) {
    voranaocx::CConvertEngine engine(Settings(cache), converters_);
    platform::File file;
    if (!file.Open(path)) return "<cannot open>";
    return engine.Run(file, path);
  }

  testing_support::TempTree tree_;
  voranaocx::ConverterTable converters_;
};

}  // namespace voranaocx_test
