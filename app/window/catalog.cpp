#include "app/window/catalog.h"

#include "calculators/framework/registry.h"

#include <algorithm>
#include <cctype>

namespace hydrova::app {
namespace {

struct CategoryName {
  int id;
  const char* name;
};

constexpr CategoryName kCategories[] = {
    {1, "给水"},     {2, "热水"},   {3, "排水"},     {4, "雨水"},   {5, "消火栓"},
    {6, "自动喷淋"}, {7, "水喷雾细水雾"}, {8, "气体灭火"}, {9, "其他消防"}, {10, "保温防结露及电伴热"},
    {11, "水泵"},    {12, "管道"},  {13, "人防"},     {14, "医用气体"}, {15, "公路涵洞计算"},
    {60, "其他"},
};

std::string lowered(std::string_view text) {
  std::string out(text);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

bool isBlank(std::string_view text) {
  return std::all_of(text.begin(), text.end(), [](unsigned char c) { return std::isspace(c) != 0; });
}

}  // namespace

const std::vector<Shortcut>& shortcuts() {
  static const std::vector<Shortcut> kShortcuts = {{kWorkOrderPageId, "工单系统", "workorder"},
                                                   {kSettingsPageId, "设置关于", "settings"}};
  return kShortcuts;
}

ToolCatalog buildCatalog() {
  ToolCatalog catalog;
  for (const auto& category : kCategories) catalog.push_back(CatalogCategory{category.id, category.name, true, {}});
  for (const auto* tool : calc::registeredTools()) {
    for (auto& category : catalog) {
      if (category.id == tool->category) category.tools.push_back(CatalogTool{tool->id, tool->title, tool->hint, true});
    }
  }
  return catalog;
}

void filterCatalog(ToolCatalog& catalog, std::string_view text) {
  const bool all = isBlank(text);
  const std::string needle = lowered(text);
  for (auto& category : catalog) {
    bool any = false;
    for (auto& tool : category.tools) {
      tool.show = all || lowered(tool.title).find(needle) != std::string::npos;
      any = any || tool.show;
    }
    category.show = any;
  }
}

std::string pageTitle(const ToolCatalog& catalog, int id) {
  if (id < 100) {
    for (const auto& shortcut : shortcuts()) {
      if (shortcut.id == id) return shortcut.hint;
    }
    return {};
  }
  for (const auto& category : catalog) {
    for (const auto& tool : category.tools) {
      if (tool.id == id) return tool.title;
    }
  }
  return {};
}

}  // namespace hydrova::app
