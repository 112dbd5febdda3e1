// Scratch folders and whole-file reads and writes.
#pragma once

#include <string>
#include <vector>

namespace kt {

// A scratch folder that is the working folder while the object lives.
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::string& path() const { return path_; }
  std::string file(const std::string& name) const { return path_ + "/" + name; }
  void write(const std::string& name, const std::string& bytes) const;
  std::string read(const std::string& name) const;
  bool exists(const std::string& name) const;
  // The names of the folder's entries, sorted.
  std::vector<std::string> names() const;

 private:
  std::string path_;
  std::string old_;
};

std::string slurp(const std::string& path);
void spit(const std::string& path, const std::string& bytes);

}  // namespace kt
