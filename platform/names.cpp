// File names: trailing blanks and backslashes, case-insensitive lookup of
// folders and files, the confined names of files written anew.
#include <limits.h>
#include <sys/stat.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "platform/internal.hpp"
#include "platform/platform.hpp"

namespace plat {
namespace detail {
namespace {

std::vector<std::string> split_components(const std::string& path) {
  std::vector<std::string> parts;
  std::string cur;
  for (char c : path) {
    if (c == '/') {
      if (!cur.empty()) parts.push_back(cur);
      cur.clear();
    } else {
      cur += c;
    }
  }
  if (!cur.empty()) parts.push_back(cur);
  return parts;
}

}  // namespace

std::string clean_name(std::string_view name) {
  std::size_t n = name.size();
  while (n > 0 && (name[n - 1] == ' ' || name[n - 1] == '\0')) --n;
  std::string s(name.substr(0, n));
  for (char& c : s)
    if (c == '\\') c = '/';
  return s;
}

// The entry of DIR that matches NAME: NAME itself when it exists, else the
// unique case-insensitive match.
std::optional<std::string> match_entry(const std::string& dir, const std::string& name) {
  if (is_temp_name(name)) return std::nullopt;
  std::string found;
  if (!lookup(dir, name, found)) return std::nullopt;
  return found;
}

std::string join(const std::string& dir, const std::string& name) {
  if (dir.empty()) return name;
  if (dir == "/") return "/" + name;
  return dir + "/" + name;
}

// Resolves the folders of PATH (every component but the last); returns the
// folder and the last component, or nullopt when a folder is missing.
std::optional<std::pair<std::string, std::string>> resolve_dirs(const std::string& path) {
  auto parts = split_components(path);
  if (parts.empty()) return std::nullopt;
  std::string dir = (!path.empty() && path[0] == '/') ? "/" : "";
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::string& p = parts[i];
    if (p == "." || p == "..") {
      dir = join(dir, p);
      continue;
    }
    auto m = match_entry(dir, p);
    if (!m) return std::nullopt;
    std::string next = join(dir, *m);
    struct stat sb;
    if (::stat(next.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode)) return std::nullopt;
    dir = next;
  }
  return std::make_pair(dir, parts.back());
}

std::string resolve_regular(const std::string& name) {
  struct stat sb;
  if (name.empty() || is_temp_name(split_last(name).second)) return "";
  if (::stat(name.c_str(), &sb) == 0) return S_ISREG(sb.st_mode) ? name : "";
  auto d = resolve_dirs(name);
  if (!d) return "";
  auto m = match_entry(d->first, d->second);
  if (!m) return "";
  std::string full = join(d->first, *m);
  if (::stat(full.c_str(), &sb) != 0 || !S_ISREG(sb.st_mode)) return "";
  return full;
}

std::pair<std::string, std::string> split_last(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return {"", path};
  return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

int unlink_file(const std::string& path) {
  auto [dir, last] = split_last(path);
  FolderChange change(dir);
  if (::unlink(path.c_str()) != 0) return errno_status(errno);
  change.deleted(last);
  return 0;
}

namespace {

struct WorkingFolder {
  dev_t dev = 0;
  ino_t ino = 0;
  std::string path;  // "" not known
};

}  // namespace

const std::string& working_folder() {
  WorkingFolder& w = module_record<WorkingFolder>();
  dev_t dev;
  ino_t ino;
  if (!w.path.empty() && recent_working_folder(dev, ino) && dev == w.dev && ino == w.ino) return w.path;
  struct stat sb;
  if (::stat(".", &sb) != 0) {
    w.path.clear();
    return w.path;
  }
  if (!w.path.empty() && sb.st_dev == w.dev && sb.st_ino == w.ino) return w.path;
  char buf[PATH_MAX];
  if (::getcwd(buf, sizeof buf) == nullptr) {
    w.path.clear();
    return w.path;
  }
  w = {sb.st_dev, sb.st_ino, buf};
  return w.path;
}

std::string absolute(const std::string& path) {
  if (!path.empty() && path[0] == '/') return path;
  const std::string& cwd = working_folder();
  if (cwd.empty()) return path;
  if (cwd == "/") return "/" + path;
  return cwd + "/" + path;
}

namespace {

// Whether PATH (absolute, symlinks resolved) lies in folder ROOT or below.
bool inside(const std::string& path, const std::string& root) {
  if (path == root) return true;
  if (root == "/") return true;
  return path.size() > root.size() && path.compare(0, root.size(), root) == 0 && path[root.size()] == '/';
}

}  // namespace

// The checks of a confined name.  Returns 0 with DIR (its folder resolved,
// "" for the working folder) and LAST (its last component as given),
// kNameRefused, kNotFound when one of its folders is missing or no folder,
// or 7000+errno.
int confine(std::string_view name_in, std::string& dir, std::string& last) {
  std::string name = clean_name(name_in);
  if (name.empty() || name[0] == '/') return kNameRefused;
  std::vector<std::string_view> parts;
  for (std::size_t at = 0;;) {
    const std::size_t slash = name.find('/', at);
    parts.push_back(std::string_view(name).substr(at, slash == std::string::npos ? std::string::npos : slash - at));
    if (slash == std::string::npos) break;
    at = slash + 1;
  }
  if (parts[0].size() >= 2 && parts[0][1] == ':') return kNameRefused;
  for (const std::string_view p : parts) {
    if (p.empty() || p == "." || p == ".." || is_temp_name(p)) return kNameRefused;
    for (unsigned char c : p)
      if (c < 0x20 || c == 0x7f) return kNameRefused;
  }
  dir.clear();
  last = parts.back();
  // A name without folders stays in the working folder: nothing to look up.
  if (parts.size() == 1) return 0;
  const std::string cwd = working_folder();
  if (cwd.empty()) return errno_status(errno);
  bool missing = false;
  for (std::size_t i = 0; i + 1 < parts.size() && !missing; ++i) {
    auto m = match_entry(dir, std::string(parts[i]));
    std::string next = m ? join(dir, *m) : std::string();
    struct stat sb;
    if (!m || ::stat(next.c_str(), &sb) != 0 || !S_ISDIR(sb.st_mode)) {
      missing = true;
      break;
    }
    // Every folder on the way must stay inside, so a symlink cannot lead
    // out and back in.
    char real[PATH_MAX];
    if (::realpath(next.c_str(), real) == nullptr || !inside(real, cwd)) return kNameRefused;
    dir = next;
  }
  last = parts.back();
  return missing ? kNotFound : 0;
}

}  // namespace detail

using namespace detail;

bool confined_name(std::string_view name) {
  std::string dir, last;
  return confine(name, dir, last) != kNameRefused;
}

bool file_exists(std::string_view name) { return !resolve_regular(clean_name(name)).empty(); }

std::string resolve_existing(std::string_view name) { return resolve_regular(clean_name(name)); }

bool same_file(std::string_view a, std::string_view b) {
  std::string pa = resolve_existing(a), pb = resolve_existing(b);
  if (pa.empty() || pb.empty()) return false;
  struct stat sa, sb;
  if (::stat(pa.c_str(), &sa) != 0 || ::stat(pb.c_str(), &sb) != 0) return false;
  return sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

int remove_file(std::string_view name) {
  std::string p = resolve_existing(name);
  if (p.empty()) return kNotFound;
  return unlink_file(p);
}

}  // namespace plat
