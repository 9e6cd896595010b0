/*
 * Creates one wrapper per kind in ascending order, so that a kind is also the index into plugins_,
 * loadTried_ and switches_. Creation only stores the folders; GetPlugin binds the library on the
 * first request. Archiver and Converter cast by the same kind boundary that CreateAll used to
 * choose the class.
 */
#include "kelpra/plugins/dll_array.h"

#include "kelpra/plugins/dll_arc.h"
#include "kelpra/plugins/dll_doc.h"

void CDLLArray::CreateAll(const std::string& workFolder, const std::string& libraryFolder) {
  for (int kind = static_cast<int>(plugins_.size()); kind < kPluginKindCount; ++kind) {
    std::unique_ptr<CDLL> plugin;
    if (kind < kKanjiConverterKind)
      plugin = std::make_unique<CDLLArc>();
    else
      plugin = std::make_unique<CDLLDoc>();
    plugin->Load(kind, workFolder, 0, libraryFolder);
    plugins_.push_back(std::move(plugin));
  }
}

CDLL* CDLLArray::Wrapper(int kind) const {
  return kind >= 0 && kind < static_cast<int>(plugins_.size()) ? plugins_[static_cast<size_t>(kind)].get() : nullptr;
}

CDLL* CDLLArray::GetPlugin(int kind) const {
  CDLL* plugin = Wrapper(kind);
  if (plugin && !loadTried_[static_cast<size_t>(kind)]) {
    // Set before the attempt, so a library that failed to load is not looked for again on each
    // request.
    loadTried_[static_cast<size_t>(kind)] = true;
    plugin->EnsureLoaded();
  }
  return plugin;
}

CDLLArc* CDLLArray::Archiver(int kind) const {
  return kind < kKanjiConverterKind ? static_cast<CDLLArc*>(GetPlugin(kind)) : nullptr;
}

CDLLDoc* CDLLArray::Converter(int kind) const {
  return kind >= kKanjiConverterKind ? static_cast<CDLLDoc*>(GetPlugin(kind)) : nullptr;
}

std::unique_ptr<CDLLDoc> CDLLArray::NewConverter(int kind) const {
  CDLL* wrapper = Wrapper(kind);
  if (kind < kKanjiConverterKind || !wrapper) return nullptr;
  auto converter = std::make_unique<CDLLDoc>();
  // The empty work folder also means its destructor removes no converter folder, so the table's
  // converter keeps its files.
  if (!converter->Load(kind, {}, 1, wrapper->LibraryFolder())) return nullptr;
  return converter;
}

bool CDLLArray::IsAvailable(int kind) const {
  if (!Wrapper(kind) || !switches_[static_cast<size_t>(kind)]) return false;
  return GetPlugin(kind)->IsBound();
}

void CDLLArray::SetMemberSpec(std::string_view spec) {
  for (const auto& plugin : plugins_) plugin->Conditions().nameSpec.SetText(spec);
}
