/*
 * Keeps a per-thread pointer to the path being converted, which nested scopes save and restore
 * like a stack, and puts that path in front of each problem line.
 */
#include "voranaocx/engine/conversion_notice.h"

#include <cerrno>
#include <cstdio>

namespace voranaocx {

namespace {
thread_local const std::string* g_document = nullptr;
}  // namespace

// Only the address is kept, so the string must outlive the scope.
ConversionScope::ConversionScope(const std::string& path) : previous_(g_document) { g_document = &path; }

ConversionScope::~ConversionScope() { g_document = previous_; }

void ReportConversionProblem(std::string_view what) {
  std::string line = program_invocation_short_name;
  line += ": ";
  if (g_document) line += *g_document + ": ";
  line += what;
  line += '\n';
  std::fputs(line.c_str(), stderr);
}

}  // namespace voranaocx
