/*
 * Turns entity names into plain replacement text through a hash map built from a constant array.
 * The first lookup builds the map and later ones share it, so a lookup costs one hash search.
 * Names come without "&" and ";", and a miss is reported as nullopt, which lets AppendEntity go on
 * to the HTML5 list.
 */
#include "voranaocx/markup/entity_table.h"

#include <unordered_map>

namespace voranaocx {

namespace {
struct Entity {
  std::string_view name;
  // Must not be empty and must end in a single-byte character: AppendEntity calls back() on it and
  // reports that byte as the last character written.
  std::string_view text;
};

// Accented letters fold to their plain letter: the text is searched, not shown.
constexpr Entity kEntities[] = {
    {"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", " "},
    {"copy", "(c)"}, {"iexcl", "i"}, {"yen", "\\"}, {"brvbar", "|"},
    {"Agrave", "A"}, {"Aacute", "A"}, {"Acirc", "A"}, {"Atilde", "A"}, {"Auml", "A"}, {"Aring", "A"},
    {"Ccedil", "C"}, {"Egrave", "E"}, {"Eacute", "E"}, {"Ecirc", "E"}, {"Euml", "E"},
    {"Igrave", "I"}, {"Iacute", "I"}, {"Icirc", "I"}, {"Iuml", "I"}, {"Ntilde", "N"},
    {"Ograve", "O"}, {"Oacute", "O"}, {"Ocirc", "O"}, {"Otilde", "O"}, {"Ouml", "O"}, {"Oslash", "O"},
    {"Ugrave", "U"}, {"Uacute", "U"}, {"Ucirc", "U"}, {"Uuml", "U"}, {"Yacute", "Y"},
    {"agrave", "a"}, {"aacute", "a"}, {"acirc", "a"}, {"atilde", "a"}, {"auml", "a"}, {"aring", "a"},
    {"ccedil", "c"}, {"egrave", "e"}, {"eacute", "e"}, {"ecirc", "e"}, {"euml", "e"},
    {"igrave", "i"}, {"iacute", "i"}, {"icirc", "i"}, {"iuml", "i"}, {"ntilde", "n"},
    {"ograve", "o"}, {"oacute", "o"}, {"ocirc", "o"}, {"otilde", "o"}, {"ouml", "o"}, {"oslash", "o"},
    {"ugrave", "u"}, {"uacute", "u"}, {"ucirc", "u"}, {"uuml", "u"}, {"yacute", "y"}, {"yuml", "y"},
    {"AElig", "AE"}, {"aelig", "ae"}, {"OElig", "OE"}, {"oelig", "oe"}, {"Scaron", "S"}, {"scaron", "s"},
    {"Yuml", "Y"}, {"circ", "^"}, {"tilde", "~"}, {"emsp", " "},
};

const std::unordered_map<std::string_view, std::string_view>& EntityMap() {
  static const auto map = [] {
    std::unordered_map<std::string_view, std::string_view> m;
    // The views point into string literals, so map and results stay valid for the whole run;
    // emplace keeps the first row if a name occurs twice.
    for (const Entity& e : kEntities) m.emplace(e.name, e.text);
    return m;
  }();
  return map;
}
}  // namespace

std::optional<std::string_view> LookupEntity(std::string_view name) {
  const auto& map = EntityMap();
  auto it = map.find(name);
  if (it == map.end()) return std::nullopt;
  return it->second;
}

size_t EntityCount() { return std::size(kEntities); }

}  // namespace voranaocx
