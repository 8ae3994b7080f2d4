// The page assets compiled into the program: every file the renderer ships,
// Brotli-compressed, found by its exact path ("/index.html"). Several paths
// may share one stored content. The table itself is generated at build time
// by host/tools/embed_assets.cpp.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace hydrova::host {

struct StoredContent {
  const unsigned char* compressed;
  std::size_t compressedSize;
  std::size_t size;  // after decompression
};

struct AssetEntry {
  std::string_view path;  // starts with "/"; the entries are sorted by it
  std::size_t content;    // index into the contents
};

struct Asset {
  std::string_view contentType;
  std::string bytes;
};

class AssetTable {
 public:
  constexpr AssetTable(std::span<const AssetEntry> entries, std::span<const StoredContent> contents)
      : entries_(entries), contents_(contents) {}

  // Nothing for a path that is not in the table. Throws std::runtime_error
  // when a stored content does not decompress to its recorded size, which
  // only a damaged program file can cause.
  std::optional<Asset> find(std::string_view path) const;

  std::span<const AssetEntry> entries() const { return entries_; }

 private:
  std::span<const AssetEntry> entries_;
  std::span<const StoredContent> contents_;
};

// The renderer's assets (ui/dist).
const AssetTable& pageAssets();

}  // namespace hydrova::host
