/*
 * Checks that an output file can be written, and writes it so that a failure leaves the old
 * content in place. Both functions resolve the path the same way and make their temporary file in
 * the target's folder, so the early check tries what the later write will need. A write goes to
 * the temporary file first, which is then renamed over the target.
 */
#include "app/OutputFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <system_error>

#include "engine/prefs/PrefsStore.h"

namespace App {

namespace fs = std::filesystem;

namespace {

// The files a data folder's store consists of; writing over any of them loses the progress.
const char* const STORE_FILE_SUFFIXES[] = {"", "-wal", "-shm", "-journal"};

// Where a write to `target` really lands: through a link to the file it names, and with ".."
// and links in the folders resolved.
fs::path Resolved(const fs::path& target) {
  std::error_code ec;
  fs::path path = fs::absolute(target, ec);
  if (ec) return target;
  // A link whose file does not exist yet still says where the write would go.
  for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, ec)); ++hops) {
    const fs::path to = fs::read_symlink(path, ec);
    if (ec) break;
    // A relative link counts from the folder that holds the link, not from the working folder.
    path = to.is_absolute() ? to : path.parent_path() / to;
  }
  // Only the part of the path that exists is looked up on disk, so a target not yet created still
  // resolves.
  fs::path resolved = fs::weakly_canonical(path, ec);
  return ec ? path.lexically_normal() : resolved;
}

fs::path FolderOf(const fs::path& file) { return file.has_parent_path() ? file.parent_path() : fs::path("."); }

bool SameFile(const fs::path& a, const fs::path& b) {
  struct stat sa {}, sb {};
  // Device and inode also match hard links, which differ in path. A missing file never matches, so
  // the caller compares paths as well.
  return ::stat(a.c_str(), &sa) == 0 && ::stat(b.c_str(), &sb) == 0 && sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

// A temporary file beside `target`, open for writing; -1 with `error` filled when it cannot be.
int MakeTemporary(const fs::path& target, fs::path& temp, std::string& error) {
  // mkstemp fills in the X's in place, so pattern ends up holding the real name. Staying in the
  // target's folder keeps the later rename within one file system.
  std::string pattern = (FolderOf(target) / ("." + target.filename().string() + ".XXXXXX")).string();
  const int fd = ::mkstemp(pattern.data());
  if (fd < 0) {
    error = std::strerror(errno);
    return -1;
  }
  ::fchmod(fd, 0644);
  temp = pattern;
  return fd;
}

}  // namespace

std::string CheckOutputPath(const fs::path& target, const fs::path& dataDir, const std::string& option) {
  const std::string named = option + " " + target.string();
  const fs::path real = Resolved(target);
  const fs::path store = Resolved(dataDir / Engine::PrefsStore::FILE_NAME);
  for (const char* suffix : STORE_FILE_SUFFIXES) {
    const fs::path file = store.string() + suffix;
    if (real == file || SameFile(real, file))
      return named + " is the store's own file " + file.string() + "; writing it would lose the progress";
  }
  if (real == Resolved(dataDir / Engine::PrefsStore::LOCK_FILE_NAME))
    return named + " is the data folder's lock file";

  std::error_code ec;
  const auto status = fs::status(real, ec);
  if (fs::is_directory(status)) return named + " is a folder";
  // A rename would replace a device or pipe with a plain file.
  if (fs::exists(status) && !fs::is_regular_file(status)) return named + " is not a plain file";
  const fs::path folder = FolderOf(real);
  if (!fs::is_directory(fs::status(folder, ec))) return named + ": there is no folder " + folder.string();
  fs::path probe;
  std::string error;
  // Creating a file tests the folder's permissions, which the rename depends on; the target itself
  // stays untouched.
  const int fd = MakeTemporary(real, probe, error);
  if (fd < 0) return named + " cannot be written: " + error;
  ::close(fd);
  ::unlink(probe.c_str());
  return {};
}

bool WriteFileAtomically(const fs::path& target, std::string_view bytes, std::string* error) {
  const fs::path real = Resolved(target);
  fs::path temp;
  std::string why;
  const int fd = MakeTemporary(real, temp, why);
  // Closes fd, so it must not be used once close has been called below.
  auto fail = [&](const std::string& reason) {
    if (fd >= 0) {
      ::close(fd);
      ::unlink(temp.c_str());
    }
    if (error) *error = "cannot write " + target.string() + ": " + reason;
    return false;
  };
  if (fd < 0) return fail(why);
  // write may take only part of the bytes, so the loop continues from done.
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return fail(n < 0 ? std::strerror(errno) : "nothing could be written");
    done += static_cast<std::size_t>(n);
  }
  // The bytes must reach the disk before the target's name points to them.
  if (::fsync(fd) != 0) return fail(std::strerror(errno));
  if (::close(fd) != 0) {
    // Copied before unlink can change errno.
    const std::string reason = std::strerror(errno);
    ::unlink(temp.c_str());
    if (error) *error = "cannot write " + target.string() + ": " + reason;
    return false;
  }
  if (::rename(temp.c_str(), real.c_str()) != 0) {
    const std::string reason = std::strerror(errno);
    ::unlink(temp.c_str());
    if (error) *error = "cannot write " + target.string() + ": " + reason;
    return false;
  }
  return true;
}

}  // namespace App
