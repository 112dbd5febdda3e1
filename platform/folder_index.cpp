// Case-insensitive lookup of names in folders through an index per folder,
// so that a run that opens many names reads each folder once.  The run's
// own creations, renames and deletions, those of its temporary files
// included, keep an index current; a folder changed by another process (its
// times or size differ from those recorded) is read again at its next
// lookup (see kTrustNanoseconds for the one moment that is not asked).
#include <dirent.h>
#include <sys/stat.h>

#include <map>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/internal.hpp"

namespace plat::detail {
namespace {

// What tells that a folder changed since it was read.
struct Stamp {
  timespec mtime{}, ctime{};
  off_t size = 0;
  bool operator==(const Stamp& o) const {
    return mtime.tv_sec == o.mtime.tv_sec && mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec &&
           ctime.tv_nsec == o.ctime.tv_nsec && size == o.size;
  }
};

struct Folder {
  Stamp stamp;
  // ASCII case-folded name to every entry that folds to it, of any type.
  std::unordered_map<std::string, std::vector<std::string>> entries;
};

using Key = std::pair<dev_t, ino_t>;

// The status of a folder taken last, and when (CLOCK_MONOTONIC).
struct Recent {
  bool valid = false;
  std::string dir;
  struct stat sb {};
  timespec at{};
};

struct Index {
  std::map<Key, Folder> folders;
  long reads = 0;
  Recent recent;
};

}  // namespace

Index& index() { return module_record<Index>(); }

namespace {

std::string fold(std::string_view name) {
  std::string s(name);
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + ('a' - 'A'));
  return s;
}

const char* dir_path(const std::string& dir) { return dir.empty() ? "." : dir.c_str(); }

// How long a folder's status serves, without a stat of its own, the lookup
// of an output's name and the start of one of the run's own changes: a
// split that writes thousands of files names each just after its last
// change, which ended with a stat.  Another process's change within that
// moment is taken for part of the run's own and may stay out of the index:
// a file opened by its name as spelled is still found (that name is asked
// of the system first), another spelling of it or a folder of its name may
// not be.  Every other lookup asks the folder.
constexpr long kTrustNanoseconds = 1000000;

long since(const timespec& at) {
  timespec now;
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  return (now.tv_sec - at.tv_sec) * 1000000000L + (now.tv_nsec - at.tv_nsec);
}

// The folder DIR as it is now: its key and stamp; false when it is no
// folder.  With TRUST, a status taken of DIR within the last moment serves.
bool folder_now(const std::string& dir, Key& key, Stamp& stamp, bool trust = false) {
  Recent& r = index().recent;
  if (!(trust && r.valid && r.dir == dir && since(r.at) < kTrustNanoseconds)) {
    r.valid = false;
    if (::stat(dir_path(dir), &r.sb) != 0 || !S_ISDIR(r.sb.st_mode)) return false;
    ::clock_gettime(CLOCK_MONOTONIC, &r.at);
    r.dir = dir;
    r.valid = true;
  }
  key = {r.sb.st_dev, r.sb.st_ino};
  stamp = {r.sb.st_mtim, r.sb.st_ctim, r.sb.st_size};
  return true;
}

// Reads folder DIR into its index, stamped with STAMP (taken before the
// read, so that a change during it shows at the next lookup).
Folder* read_folder(const std::string& dir, const Key& key, const Stamp& stamp) {
  Index& ix = index();
  ix.folders.erase(key);
  DIR* d = ::opendir(dir_path(dir));
  if (d == nullptr) return nullptr;
  ++ix.reads;
  Folder f;
  f.stamp = stamp;
  while (dirent* e = ::readdir(d)) {
    std::string_view en(e->d_name);
    if (en == "." || en == ".." || is_temp_name(en)) continue;
    f.entries[fold(en)].emplace_back(en);
  }
  ::closedir(d);
  return &(ix.folders[key] = std::move(f));
}

}  // namespace

namespace {

// The entry of folder F for NAME: NAME itself when it is there, else the
// unique entry that folds to it; nullptr when there is none.
const std::string* pick(const Folder& f, const std::string& name) {
  auto m = f.entries.find(fold(name));
  if (m == f.entries.end()) return nullptr;
  for (const std::string& e : m->second)
    if (e == name) return &e;
  return m->second.size() == 1 ? &m->second.front() : nullptr;
}

}  // namespace

bool lookup(const std::string& dir, const std::string& name, std::string& found, struct stat* sb, bool output) {
  struct stat local;
  if (sb == nullptr) sb = &local;
  Key key;
  Stamp stamp;
  if (!folder_now(dir, key, stamp, output)) return false;
  auto it = index().folders.find(key);
  Folder* f = (it != index().folders.end() && it->second.stamp == stamp) ? &it->second : nullptr;
  bool fresh = false;
  if (f == nullptr) {
    // A folder not indexed (or changed by another process) is read only
    // when NAME is not there as spelled.
    if (::lstat(join(dir, name).c_str(), sb) == 0) {
      found = name;
      return true;
    }
    f = read_folder(dir, key, stamp);
    fresh = true;
  }
  for (;;) {
    const std::string* e = f == nullptr ? nullptr : pick(*f, name);
    if (e == nullptr) return false;
    // The entry is confirmed, so that one deleted meanwhile is never given.
    if (::lstat(join(dir, *e).c_str(), sb) == 0) {
      found = *e;
      return true;
    }
    if (fresh) return false;
    fresh = true;
    if (!folder_now(dir, key, stamp)) return false;
    f = read_folder(dir, key, stamp);
  }
}

FolderChange::FolderChange(const std::string& dir) : dir_(dir) {
  Key key;
  Stamp stamp;
  if (!folder_now(dir, key, stamp, true)) return;
  auto it = index().folders.find(key);
  if (it == index().folders.end()) return;
  // An index that another process made stale is read again, not mended.
  if (it->second.stamp == stamp)
    indexed_ = true;
  else
    index().folders.erase(it);
}

void FolderChange::done(const std::string& name, bool created) {
  if (!indexed_) return;
  indexed_ = false;
  Key key;
  Stamp stamp;
  if (!folder_now(dir_, key, stamp)) return;
  auto it = index().folders.find(key);
  if (it == index().folders.end()) return;
  it->second.stamp = stamp;
  // No lookup ever gives a temporary name: only the stamp follows it.
  if (is_temp_name(name)) return;
  auto& names = it->second.entries[fold(name)];
  std::erase(names, name);
  if (created) names.push_back(name);
}

}  // namespace plat::detail

bool plat::detail::recent_working_folder(dev_t& dev, ino_t& ino) {
  const Recent& r = index().recent;
  if (!r.valid || !r.dir.empty() || since(r.at) >= kTrustNanoseconds) return false;
  dev = r.sb.st_dev;
  ino = r.sb.st_ino;
  return true;
}

long plat::folder_reads() { return detail::index().reads; }

void plat::working_folder_changed() { detail::index().recent.valid = false; }
