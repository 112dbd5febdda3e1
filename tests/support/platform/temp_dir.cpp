/*
 * Makes a unique folder under /tmp the working folder for an object's lifetime, and reads and
 * writes whole files as raw bytes. The platform layer is told after each change of folder, on the
 * way in and on the way out.
 */
#include "tests/support/platform/temp_dir.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "platform/platform.hpp"

namespace kt {

TempDir::TempDir() {
  char tmpl[] = "/tmp/kestr-test-XXXXXX";
  char* p = ::mkdtemp(tmpl);
  if (p == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = p;
  char buf[PATH_MAX];
  if (::getcwd(buf, sizeof buf) != nullptr) old_ = buf;
  if (::chdir(path_.c_str()) != 0) throw std::runtime_error("chdir failed");
  plat::working_folder_changed();
}

TempDir::~TempDir() {
  if (!old_.empty() && ::chdir(old_.c_str()) != 0) {
  }
  plat::working_folder_changed();
  // The error_code form keeps a failed removal from throwing out of the destructor.
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

void TempDir::write(const std::string& name, const std::string& bytes) const { spit(file(name), bytes); }
std::string TempDir::read(const std::string& name) const { return slurp(file(name)); }
bool TempDir::exists(const std::string& name) const {
  struct stat sb;
  // lstat does not follow links, so a dangling symlink counts as existing.
  return ::lstat(file(name).c_str(), &sb) == 0;
}

std::vector<std::string> TempDir::names() const {
  std::vector<std::string> out;
  for (const auto& e : std::filesystem::directory_iterator(path_)) out.push_back(e.path().filename().string());
  std::sort(out.begin(), out.end());
  return out;
}

std::string slurp(const std::string& path) {
  // A file that cannot be opened reads as "", the same as an empty one.
  std::ifstream f(path, std::ios::binary);
  std::ostringstream s;
  s << f.rdbuf();
  return s.str();
}

void spit(const std::string& path, const std::string& bytes) {
  std::ofstream f(path, std::ios::binary | std::ios::trunc);
  f << bytes;
}

}  // namespace kt
