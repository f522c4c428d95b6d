/*
 * Reads, replaces, moves and removes files and folders, turning system errors into messages or
 * empty results. Writing goes through a temporary file beside the target, whose name carries the
 * writer's process id; RemoveStaleTemporaries later reads that id back to tell leftovers from
 * files still being written. Renames put finished content in place, and the folder is synced
 * afterwards so that the new name lasts. The methods keep no state but a counter that makes
 * temporary names unique.
 */
#include "engine/Files.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <sstream>
#include <system_error>

#include "engine/Clock.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// An `err` of 0 means there is no system reason to add, as in "Save: is a folder"; otherwise the
// text for that errno value follows.
std::string Describe(const fs::path& path, std::string_view what, int err) {
  std::string out = path.string();
  out += ": ";
  out += what;
  if (err != 0) {
    out += ": ";
    out += std::strerror(err);
  }
  return out;
}

std::string Describe(const fs::path& path, std::string_view what, const std::error_code& ec) {
  std::string out = path.string();
  out += ": ";
  out += what;
  if (ec) {
    out += ": ";
    out += ec.message();
  }
  return out;
}

// Makes a directory entry durable: after a rename, the new name is only safe once the folder
// itself has reached the disk.
void SyncDirectory(const fs::path& dir) {
  // A bare file name has an empty parent path, which stands for the current folder. Failures are
  // not reported, since the callers have already made their change by then.
  const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  ::fsync(fd);
  ::close(fd);
}

bool WriteAll(int fd, std::string_view bytes, int& err) {
  const char* p = bytes.data();
  std::size_t left = bytes.size();
  while (left > 0) {
    // write may take fewer bytes than asked, so the loop advances by what was taken. A signal that
    // interrupts it before any byte is written (EINTR) just means trying again.
    const ssize_t n = ::write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      return false;
    }
    p += n;
    left -= static_cast<std::size_t>(n);
  }
  return true;
}

// A name for the temporary file that no other writer (another thread or process) picks.
fs::path TemporarySibling(const fs::path& target) {
  // The counter separates threads of one process and the process id separates processes. For
  // Save/Player.json in process 4321 the first name is Save/.Player.json.tmp-4321-0.
  // TemporaryWriter parses this form, so the two must change together.
  static std::atomic<unsigned> counter{0};
  std::string name = ".";
  name += target.filename().string();
  name += ".tmp-";
  name += std::to_string(::getpid());
  name += '-';
  name += std::to_string(counter.fetch_add(1));
  // Staying in the target's folder lets the later rename work, as rename cannot cross file
  // systems.
  return target.parent_path() / name;
}

}  // namespace

std::optional<std::string> Files::ReadWhole(const fs::path& path, std::string* error) {
  // A folder opens like a file here and reads as nothing, which would pass for an empty file.
  if (IsDirectory(path)) {
    if (error) *error = Describe(path, "is a folder, not a file", 0);
    return std::nullopt;
  }
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    if (error) *error = Describe(path, "cannot open", errno);
    return std::nullopt;
  }
  std::ostringstream bytes;
  bytes << in.rdbuf();
  // An empty file sets the fail bit on `bytes`, not on `in`, so it still comes back as an empty
  // string and not as an error.
  if (in.bad()) {
    if (error) *error = Describe(path, "read failed", errno);
    return std::nullopt;
  }
  return std::move(bytes).str();
}

FileResult Files::ReplaceAtomically(const fs::path& path, std::string_view contents) {
  if (path.filename().empty()) return FileResult::Fail(Describe(path, "not a file name", 0));
  if (IsDirectory(path)) return FileResult::Fail(Describe(path, "is a folder", 0));

  fs::path temp;
  int fd = -1;
  for (int attempt = 0; attempt < 16 && fd < 0; ++attempt) {
    temp = TemporarySibling(path);
    // O_EXCL refuses a name that already exists, such as a leftover of an earlier process with the
    // same id. Only that case is retried, with the next counter value; any other error ends the
    // loop.
    fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) return FileResult::Fail(Describe(temp, "cannot create temporary file", errno));

  int err = 0;
  bool ok = WriteAll(fd, contents, err);
  const char* step = "write failed";
  // The bytes must reach the disk before the rename; otherwise a power loss could leave the final
  // name pointing at incomplete content.
  if (ok && ::fsync(fd) != 0) {
    ok = false;
    err = errno;
    step = "flush to disk failed";
  }
  // The descriptor is closed even after a failed write, but a close error is kept only when
  // nothing failed earlier, so the message names the first cause.
  if (::close(fd) != 0 && ok) {
    ok = false;
    err = errno;
    step = "close failed";
  }
  if (ok && ::rename(temp.c_str(), path.c_str()) != 0) {
    ok = false;
    err = errno;
    step = "cannot rename temporary file over it";
  }
  if (!ok) {
    ::unlink(temp.c_str());
    return FileResult::Fail(Describe(path, step, err));
  }
  SyncDirectory(path.parent_path());
  return FileResult::Ok();
}

FileResult Files::EnsureDirectory(const fs::path& path) {
  std::error_code ec;
  if (fs::is_directory(path, ec)) return FileResult::Ok();
  fs::create_directories(path, ec);
  if (ec) return FileResult::Fail(Describe(path, "cannot create folder", ec));
  // What now stands at the path decides the result, not only the error code of create_directories.
  if (!fs::is_directory(path, ec)) return FileResult::Fail(Describe(path, "exists and is not a folder", 0));
  return FileResult::Ok();
}

FileResult Files::MoveDirectory(const fs::path& from, const fs::path& to) {
  std::error_code ec;
  if (!fs::is_directory(from, ec)) return FileResult::Fail(Describe(from, "no such folder to move", 0));
  if (fs::exists(to, ec)) {
    // An error while looking counts as taken, so nothing is moved onto a place that could not be
    // examined.
    if (!fs::is_directory(to, ec) || !fs::is_empty(to, ec))
      return FileResult::Fail(Describe(to, "cannot move a folder here: the place is taken", 0));
    fs::remove(to, ec);  // an empty folder in the way carries nothing
    if (ec) return FileResult::Fail(Describe(to, "cannot clear the empty folder", ec));
  }
  if (to.has_parent_path()) {
    if (FileResult made = EnsureDirectory(to.parent_path()); !made) return made;
  }
  if (::rename(from.c_str(), to.c_str()) == 0) {
    SyncDirectory(to.parent_path());
    return FileResult::Ok();
  }
  // EXDEV means that the two paths lie on different file systems, the one failure that copying can
  // get round.
  if (errno != EXDEV) return FileResult::Fail(Describe(from, "cannot move folder to " + to.string(), errno));

  // Across file systems: copy beside the destination, so that a half-finished copy never
  // appears under the final name, then rename it into place and only then drop the source.
  const fs::path staging = TemporarySibling(to);
  // Symbolic links are copied as links, not as the files they point to.
  fs::copy(from, staging, fs::copy_options::recursive | fs::copy_options::copy_symlinks, ec);
  if (ec) {
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    return FileResult::Fail(Describe(from, "cannot copy folder to " + to.string(), ec));
  }
  if (::rename(staging.c_str(), to.c_str()) != 0) {
    // errno is saved first because the cleanup below may overwrite it.
    const int err = errno;
    std::error_code ignored;
    fs::remove_all(staging, ignored);
    return FileResult::Fail(Describe(to, "cannot put the copied folder in place", err));
  }
  SyncDirectory(to.parent_path());
  fs::remove_all(from, ec);
  // This failure differs from the others: the full copy is already in place at `to`, and some or
  // all of the source remains.
  if (ec) return FileResult::Fail(Describe(from, "copied, but the old folder could not be removed", ec));
  return FileResult::Ok();
}

std::vector<std::string> Files::List(const fs::path& dir) {
  std::vector<std::string> names;
  std::error_code ec;
  // The error-code forms keep the iteration from throwing. An error partway ends the loop, and the
  // names gathered so far are returned.
  for (fs::directory_iterator it(dir, ec), end; !ec && it != end; it.increment(ec))
    names.push_back(it->path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

bool Files::Exists(const fs::path& path) {
  std::error_code ec;
  // symlink_status does not follow links, so a dangling link counts as existing and MoveAside will
  // not rename over it. IsDirectory does follow them.
  return fs::exists(fs::symlink_status(path, ec));
}

bool Files::IsDirectory(const fs::path& path) {
  std::error_code ec;
  return fs::is_directory(path, ec);
}

FileResult Files::Remove(const fs::path& path) {
  std::error_code ec;
  // A symbolic link is removed itself, not what it points to.
  fs::remove_all(path, ec);
  if (ec) return FileResult::Fail(Describe(path, "cannot remove", ec));
  return FileResult::Ok();
}

namespace {
// The writer's process id in a name TemporarySibling made (".<name>.tmp-<pid>-<n>"), or none.
std::optional<long> TemporaryWriter(const std::string& name) {
  if (name.size() < 2 || name.front() != '.') return std::nullopt;
  // The last mark is taken because the target's own name may contain ".tmp-". In
  // ".Player.json.tmp-4321-0" the mark is at 12, the rest is "4321-0" and the result is 4321.
  const std::size_t mark = name.rfind(".tmp-");
  if (mark == std::string::npos || mark == 0) return std::nullopt;
  const std::string rest = name.substr(mark + 5);
  const std::size_t dash = rest.find('-');
  if (dash == 0 || dash == std::string::npos || dash + 1 == rest.size()) return std::nullopt;
  if (rest.find_first_not_of("0123456789-") != std::string::npos || rest.find('-', dash + 1) != std::string::npos)
    return std::nullopt;
  // At most nine digits also fit any long, so stol cannot throw for being out of range.
  if (dash > 9) return std::nullopt;  // no process id is that long
  return std::stol(rest.substr(0, dash));
}

// Signal 0 delivers nothing and only tests whether the process exists; EPERM means that it does
// but belongs to another user. Zero and negative ids are excluded because kill takes them as
// process groups.
bool ProcessRuns(long pid) { return pid > 0 && (::kill(static_cast<pid_t>(pid), 0) == 0 || errno == EPERM); }
}  // namespace

std::vector<std::string> Files::RemoveStaleTemporaries(const fs::path& dir) {
  std::vector<std::string> removed;
  const long self = static_cast<long>(::getpid());
  for (const std::string& name : List(dir)) {
    const std::optional<long> writer = TemporaryWriter(name);
    if (!writer) continue;
    // This process writes on the thread that asks, so none of its own is still being written;
    // one whose process runs belongs to a game still playing in this folder.
    if (*writer != self && ProcessRuns(*writer)) continue;
    const fs::path path = dir / name;
    std::error_code ec;
    // Links and folders that merely carry a matching name are left alone.
    if (!fs::is_regular_file(fs::symlink_status(path, ec))) continue;
    // A file that cannot be deleted is skipped and simply does not appear in the result.
    if (fs::remove(path, ec)) removed.push_back(name);
  }
  if (!removed.empty()) SyncDirectory(dir);
  return removed;
}

std::optional<fs::path> Files::MoveAside(const fs::path& path, const Clock& clock, std::string* error) {
  const std::string base = path.string() + ".corrupt-" + UtcStamp(clock.NowTicks());
  fs::path target = base;
  // rename would replace an existing file, so a free name is looked for first: the plain stamp,
  // then "-2", "-3" and so on.
  for (int n = 2; Exists(target); ++n) target = base + "-" + std::to_string(n);
  if (::rename(path.c_str(), target.c_str()) != 0) {
    if (error) *error = Describe(path, "cannot move aside to " + target.string(), errno);
    return std::nullopt;
  }
  SyncDirectory(path.parent_path());
  return target;
}

std::string Files::UtcStamp(std::int64_t ticks) {
  // Integer division drops the fraction: 15,000,000 ticks after the Unix epoch become 1 second,
  // stamped 19700101T000001Z.
  const std::int64_t seconds = (ticks - Clock::kUnixEpochTicks) / Clock::kTicksPerSecond;
  const std::time_t t = static_cast<std::time_t>(seconds);
  std::tm parts{};
  gmtime_r(&t, &parts);
  char text[64];
  // tm_year counts from 1900 and tm_mon from 0, so 126 and 11 print as 202612.
  std::snprintf(text, sizeof text, "%04d%02d%02dT%02d%02d%02dZ", parts.tm_year + 1900, parts.tm_mon + 1,
                parts.tm_mday, parts.tm_hour, parts.tm_min, parts.tm_sec);
  return text;
}

std::optional<Files::Stamp> Files::StampOf(const fs::path& path) {
  std::error_code ec;
  const auto modified = fs::last_write_time(path, ec);
  if (ec) return std::nullopt;
  // Size and time are read in separate steps; a file that vanishes between them gives nullopt, not
  // half a stamp.
  const auto size = fs::file_size(path, ec);
  if (ec) return std::nullopt;
  return Stamp{modified, size};
}

}  // namespace engine
