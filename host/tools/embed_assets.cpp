// Build tool: compresses every file under a folder with Brotli and writes a
// C++ source holding them as an AssetTable (host/assets/asset_table.h).
//
//   embed_assets --root DIR --output FILE --function QUALIFIED_NAME
//                [--include HEADER]... [--same-content PATH,PATH...]...
//
// Paths are "/" followed by the file's path below DIR. Files with identical
// bytes are stored once. A --same-content group serves whichever of its
// paths exists under all of its paths, so a file the pages ask for under
// two names is stored and shipped once; a group none of whose paths exists
// adds nothing.
#include <brotli/encode.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <map>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Options {
  fs::path root;
  fs::path output;
  std::string function;
  std::vector<std::string> includes;
  std::vector<std::vector<std::string>> sameContent;
};

std::vector<std::string> splitList(const std::string& text) {
  std::vector<std::string> parts;
  std::stringstream in(text);
  for (std::string part; std::getline(in, part, ',');) {
    if (!part.empty()) parts.push_back(part);
  }
  return parts;
}

Options parseOptions(int argc, char** argv) {
  Options options;
  for (int i = 1; i < argc; ++i) {
    const std::string option = argv[i];
    if (i + 1 == argc) throw std::invalid_argument("missing value after " + option);
    const std::string value = argv[++i];
    if (option == "--root") options.root = value;
    else if (option == "--output") options.output = value;
    else if (option == "--function") options.function = value;
    else if (option == "--include") options.includes.push_back(value);
    else if (option == "--same-content") options.sameContent.push_back(splitList(value));
    else throw std::invalid_argument("unknown option " + option);
  }
  if (options.root.empty() || options.output.empty() || options.function.empty()) {
    throw std::invalid_argument("--root, --output and --function are required");
  }
  return options;
}

std::string readFile(const fs::path& file) {
  std::ifstream in(file, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + file.string());
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Every path below the root, "/"-separated whatever the build machine uses.
std::map<std::string, std::string> collectFiles(const fs::path& root) {
  if (!fs::is_directory(root)) throw std::runtime_error("not a folder: " + root.string());
  std::map<std::string, std::string> files;
  for (const auto& entry : fs::recursive_directory_iterator(root)) {
    if (!entry.is_regular_file()) continue;
    files["/" + fs::relative(entry.path(), root).generic_string()] = readFile(entry.path());
  }
  return files;
}

void addSameContent(std::map<std::string, std::string>& files, const std::vector<std::string>& group) {
  const auto present = std::find_if(group.begin(), group.end(),
                                    [&](const std::string& path) { return files.contains(path); });
  if (present == group.end()) return;
  const std::string content = files.at(*present);
  for (const std::string& path : group) {
    const auto existing = files.find(path);
    if (existing != files.end() && existing->second != content) {
      throw std::runtime_error("same-content paths differ: " + *present + " and " + path);
    }
    files[path] = content;
  }
}

std::string compress(const std::string& bytes) {
  std::string out(BrotliEncoderMaxCompressedSize(bytes.size()) + 16, '\0');
  std::size_t outSize = out.size();
  if (!BrotliEncoderCompress(BROTLI_MAX_QUALITY, BROTLI_DEFAULT_WINDOW, BROTLI_MODE_GENERIC, bytes.size(),
                             reinterpret_cast<const std::uint8_t*>(bytes.data()), &outSize,
                             reinterpret_cast<std::uint8_t*>(out.data()))) {
    throw std::runtime_error("Brotli compression failed");
  }
  out.resize(outSize);
  return out;
}

// A C++ string literal for any bytes: octal escapes cannot run into the
// next character the way hexadecimal ones can.
std::string literal(const std::string& text) {
  std::string out = "\"";
  for (const unsigned char c : text) {
    if (c >= 0x20 && c < 0x7f && c != '"' && c != '\\' && c != '?') {
      out += static_cast<char>(c);
    } else {
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\%03o", c);
      out += escaped;
    }
  }
  return out + "\"";
}

void writeBytes(std::ostream& out, const std::string& bytes) {
  for (std::size_t i = 0; i < bytes.size(); ++i) {
    out << (i % 20 == 0 ? "\n    " : " ") << static_cast<unsigned>(static_cast<unsigned char>(bytes[i])) << ',';
  }
}

void writeTable(const Options& options, const std::map<std::string, std::string>& files) {
  std::vector<const std::string*> contents;  // distinct contents, in first-path order
  std::map<std::string, std::size_t> contentIndex;
  for (const auto& [path, bytes] : files) {
    if (contentIndex.emplace(bytes, contents.size()).second) contents.push_back(&bytes);
  }

  std::ostringstream out;
  out << "// Generated by host/tools/embed_assets.cpp from " << options.root.generic_string()
      << "; do not edit.\n";
  out << "#include \"host/assets/asset_table.h\"\n";
  for (const std::string& header : options.includes) out << "#include \"" << header << "\"\n";
  out << "\nnamespace {\n\nusing hydrova::host::AssetEntry;\nusing hydrova::host::StoredContent;\n";
  for (std::size_t i = 0; i < contents.size(); ++i) {
    const std::string compressed = compress(*contents[i]);
    out << "\nconstexpr unsigned char kContent" << i << "[] = {";
    writeBytes(out, compressed);
    out << "\n};\nconstexpr std::size_t kContent" << i << "Size = " << contents[i]->size() << ";\n";
  }
  out << "\nconstexpr StoredContent kContents[] = {\n";
  for (std::size_t i = 0; i < contents.size(); ++i) {
    out << "    {kContent" << i << ", sizeof kContent" << i << ", kContent" << i << "Size},\n";
  }
  out << "};\n\nconstexpr AssetEntry kEntries[] = {\n";
  for (const auto& [path, bytes] : files) {
    out << "    {" << literal(path) << ", " << contentIndex.at(bytes) << "},\n";
  }
  out << "};\n\n}  // namespace\n\n";
  out << "const hydrova::host::AssetTable& " << options.function << "() {\n"
      << "  static constexpr hydrova::host::AssetTable table(kEntries, kContents);\n"
      << "  return table;\n}\n";

  // Rewriting an unchanged file would make everything that depends on it
  // rebuild for nothing.
  const std::string generated = out.str();
  if (fs::exists(options.output) && readFile(options.output) == generated) return;
  std::ofstream file(options.output, std::ios::binary | std::ios::trunc);
  file << generated;
  if (!file.flush()) throw std::runtime_error("cannot write " + options.output.string());
}

}  // namespace

int main(int argc, char** argv) {
  try {
    const Options options = parseOptions(argc, argv);
    std::map<std::string, std::string> files = collectFiles(options.root);
    for (const auto& group : options.sameContent) addSameContent(files, group);
    if (files.empty()) throw std::runtime_error("no files under " + options.root.string());
    writeTable(options, files);
    return 0;
  } catch (const std::exception& error) {
    std::cerr << "embed_assets: " << error.what() << '\n';
    return 1;
  }
}
