// A dive's question to the watch that keeps its index (kelpra-cli --index
// --watch), over a local socket in the index's folder: which paths of the
// dive's area changed since the index's last refresh. The watch reads every
// event waiting for it before it answers, so a change made before the
// question is in the answer.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace kindex {

// Where the watch of the index at indexFolder listens.
std::string WatchSocketPath(const std::string& indexFolder);

// The paths of area (folders with '/', files) to look at again; nothing
// when no watch answers, it cannot vouch for the whole area, or it runs
// as another user.
std::optional<std::vector<std::string>> AskWatch(const std::string& indexFolder, const std::vector<std::string>& area);

// The two sides' words: the question is the area's paths, the answer "1"
// (vouched) or "0" and the paths, each ended by a NUL (no path holds one).
std::string JoinedPaths(const std::vector<std::string>& paths);
std::vector<std::string> SplitPaths(const std::string& joined);

}  // namespace kindex
