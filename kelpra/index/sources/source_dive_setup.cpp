/*
 * Turns source names and a validated request into the setup a source dive is built from, and joins
 * the names again for display.
 */
#include "kelpra/index/sources/source_dive_setup.h"

namespace kindex {

std::vector<CIndexSource> ParsedSources(const std::vector<std::string>& names, const std::string& here,
                                        std::string& why) {
  std::vector<CIndexSource> sources;
  for (std::string name : names) {
    // With here "/home/me", "index" becomes "/home/me/index"; an empty name is left as it is for
    // the parser to judge.
    if (!name.starts_with("tcp:") && !name.starts_with("ssh:") && !name.empty() && name[0] != '/')
      name = here + "/" + name;
    CIndexSource source;
    std::string problem;
    if (!ParseIndexSource(name, source, problem)) {
      why = name + ": " + problem;
      // One refused name discards the sources already parsed, so a caller never gets part of the
      // list.
      return {};
    }
    sources.push_back(std::move(source));
  }
  return sources;
}

std::optional<CSourceDiveSetup> SourceDiveSetup(std::vector<CIndexSource> sources, const CDiveRequest& request,
                                                const std::optional<CGrepRequest>& grep,
                                                std::vector<std::string> areas) {
  CSourceDiveSetup setup;
  // Without a keyword the query keeps its default and grep is not looked at.
  if (!request.keywordEmpty) {
    if (!grep) return std::nullopt;
    setup.query = CandidateQuery(*grep);
  }
  setup.sources = std::move(sources);
  setup.areas = std::move(areas);
  setup.fileTypes = request.fileTypes.Text();
  setup.archives = request.archives != 0;
  return setup;
}

std::string SourcesArea(const std::vector<CIndexSource>& sources) {
  std::string area;
  for (const CIndexSource& source : sources) area += (area.empty() ? "" : ";") + source.name;
  return area;
}

}  // namespace kindex
