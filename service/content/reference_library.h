// The reference tables and report templates that "getWebData" hands out,
// read once from the content folder and kept ready as JSON text.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace hydrova::service {

class ReferenceLibrary {
 public:
  // Reads datebase_*.json, rain_*.json and calcbook_*.txt; a file that is not
  // valid JSON (or, for a template, not UTF-8) is skipped with a log line.
  static ReferenceLibrary load(const std::filesystem::path& contentDir);

  // The item's value as JSON text (a template already percent-encoded and
  // quoted), or nothing when the item is not offered.
  const std::string* find(std::string_view key) const;
  std::size_t size() const { return items_.size(); }

 private:
  std::map<std::string, std::string, std::less<>> items_;
};

// Whether (type, param) names an item that could exist: the types the app
// asks for and a param of letters, digits, '_' and '-'.
bool isReferenceItemName(std::string_view type, std::string_view param);

}  // namespace hydrova::service
