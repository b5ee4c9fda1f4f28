// Builds a folder of odd host entries from arbitrary bytes (names of any bytes and length, case
// twins, files, read-only files, folders, pipes, symbolic and hard links) and checks the DOS
// services on it, without a screen:
//   - the search lists every entry once, under an upper-case DOS name no other entry shows, the
//     same way twice, "." and ".." first;
//   - each listed name, in either case, resolves to its own entry, and nothing blocks;
//   - only regular files open for reading, with their bytes;
//   - a replacement written to a listed name either lands whole in the file the name stands
//     for (through links, which stay links) or changes nothing; pipes, folders and read-only
//     files are never written; no other entry appears or vanishes and nothing is left half-written;
//   - the current folder and its listed subfolders are reached again by the paths shown for them.
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "platform/detail/dos_internal.h"
#include "platform/dos.h"

namespace {

namespace fs = std::filesystem;
using platform::ShortText;
using Bytes = std::vector<std::uint8_t>;

std::string base;      // holds the folder of each input and the file outside it
std::string folder;    // the folder of each input
std::string outside;   // a regular file beside the folder, reachable through links

[[noreturn]] void Broken(const char* what, const std::string& detail = std::string()) {
  std::fprintf(stderr, "invariant broken: %s %s\n", what, detail.c_str());
  std::abort();
}

Bytes ReadHost(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteHost(const std::string& path, const Bytes& bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

ShortText Text(const std::string& s) { return ShortText::FromAscii(s); }

struct Listed {
  std::string shown;
  std::uint8_t attr;
};

std::vector<Listed> Search() {
  std::vector<Listed> out;
  platform::SearchRec rec;
  platform::FindFirst(Text("*.*"), platform::AnyFile, rec);
  while (platform::DosError() == 0) {
    out.push_back({std::string(rec.name.Bytes()), rec.attr});
    platform::FindNext(rec);
  }
  return out;
}

// What is in the folder, in its subfolders and beside it: every entry by host path, a link as
// its target, a regular file as its permissions and bytes.
std::map<std::string, std::string> State() {
  std::map<std::string, std::string> out;
  for (const fs::directory_entry& e : fs::recursive_directory_iterator(base)) {
    {
      std::string key = e.path().string();
      struct stat st{};
      ::lstat(key.c_str(), &st);
      if (S_ISLNK(st.st_mode)) {
        out[key] = "link:" + fs::read_symlink(e.path()).string();
      } else if (S_ISREG(st.st_mode)) {
        Bytes b = ReadHost(key);
        out[key] = "file:" + std::to_string(st.st_mode & 0777) + ":" + std::string(b.begin(), b.end());
      } else {
        out[key] = "kind:" + std::to_string(st.st_mode & S_IFMT);
      }
    }
  }
  return out;
}

// The entries the input asks for; names that cannot be made are passed over.
std::vector<std::string> MakeEntries(const std::uint8_t* data, std::size_t size) {
  std::vector<std::string> made;
  std::size_t at = 0;
  while (at + 2 <= size && made.size() < 24) {
    const std::uint8_t kind = data[at] % 6;
    std::size_t length = data[at + 1] == 0 ? 1 : data[at + 1];
    at += 2;
    if (length > size - at) length = size - at;
    if (length == 0) break;
    std::string name(reinterpret_cast<const char*>(data + at), length);
    at += length;
    std::uint8_t pick = at < size ? data[at++] : 0;
    // The host holds any byte but these two in a name; "/" becomes the DOS separator instead.
    for (char& c : name) {
      if (c == '/') c = '\\';
      if (c == '\0') c = 'a';
    }
    const std::string path = folder + "/" + name;
    struct stat st{};
    if (name == "." || name == ".." || ::lstat(path.c_str(), &st) == 0) continue;
    bool ok = false;
    switch (kind) {
      case 0:
      case 1: {
        std::ofstream out(path, std::ios::binary | std::ios::app);
        ok = static_cast<bool>(out);
        out << "file " << made.size();
        out.close();
        if (kind == 1) ::chmod(path.c_str(), 0444);
        break;
      }
      case 2: ok = ::mkdir(path.c_str(), 0755) == 0; break;
      case 3: ok = ::mkfifo(path.c_str(), 0644) == 0; break;
      case 4: {
        std::string target;
        switch (pick % 4) {
          case 0: target = made.empty() ? "fehlt" : made[pick / 4 % made.size()]; break;
          case 1: target = name; break;
          case 2: target = "fehlt/x"; break;
          default: target = "../draussen"; break;
        }
        ok = ::symlink(target.c_str(), path.c_str()) == 0;
        break;
      }
      default:
        ok = !made.empty() && ::link((folder + "/" + made[pick % made.size()]).c_str(), path.c_str()) == 0;
        break;
    }
    if (ok) made.push_back(name);
  }
  return made;
}

struct Entry {
  std::string host;
  std::uint8_t attr;
};

void CheckListing(const std::vector<std::string>& made, std::map<std::string, Entry>& byShown) {
  std::vector<Listed> listed = Search();
  if (listed.size() < 2 || listed[0].shown != "." || listed[1].shown != "..") Broken("no dot entries first");
  const std::vector<Listed> again = Search();
  if (again.size() != listed.size()) Broken("a second search differs");
  for (std::size_t i = 0; i < listed.size(); ++i)
    if (again[i].shown != listed[i].shown || again[i].attr != listed[i].attr) Broken("a second search differs");
  if (listed.size() - 2 != made.size()) Broken("not every entry is listed once");

  std::set<std::string> hosts;
  for (std::size_t i = 2; i < listed.size(); ++i) {
    const std::string& shown = listed[i].shown;
    if (!platform::IsDosName(shown) || platform::Cp437UpperText(shown) != shown) Broken("no upper-case DOS name:", shown);
    std::string lower = shown;
    for (char& c : lower)
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    const std::string host = platform::HostPathOf(Text(shown));
    if (platform::HostPathOf(Text(lower)) != host) Broken("the name in lower case stands for another entry:", shown);
    const std::string prefix = folder + "/";
    if (host.compare(0, prefix.size(), prefix) != 0) Broken("a listed name leads out of the folder:", shown);
    const std::string hostName = host.substr(prefix.size());
    if (!hosts.insert(hostName).second) Broken("two listed names stand for one entry:", shown);
    if (!byShown.emplace(shown, Entry{hostName, listed[i].attr}).second) Broken("a name is listed twice:", shown);
  }
  if (hosts != std::set<std::string>(made.begin(), made.end())) Broken("the listed names stand for other entries");
}

void CheckReading(const std::map<std::string, Entry>& byShown) {
  for (const auto& [shown, entry] : byShown) {
    const std::string host = folder + "/" + entry.host;
    struct stat st{};
    const bool regular = ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    platform::DosFile file;
    platform::OpenForReading(file, Text(shown));
    const bool opened = platform::IOResult() == 0;
    if (opened != regular) Broken(opened ? "something other than a regular file opened:" : "a file did not open:", shown);
    if (!opened) continue;
    Bytes got(64);
    std::uint16_t done = 0;
    platform::BlockRead(file, got.data(), static_cast<std::uint16_t>(got.size()), done);
    got.resize(done);
    platform::Close(file);
    platform::IOResult();
    Bytes want = ReadHost(host);
    if (want.size() > 64) want.resize(64);
    if (got != want) Broken("a file read other bytes:", shown);
  }
}

void CheckReplacing(const std::map<std::string, Entry>& byShown, std::uint8_t choice) {
  int tried = 0;
  for (const auto& [shown, entry] : byShown) {
    if (tried++ % 3 != choice % 3) continue;
    // Bytes of this replacement alone, so that a file replaced twice changes twice.
    const Bytes bytes = {'n', 'e', 'u', choice, static_cast<std::uint8_t>(tried)};
    const std::string host = folder + "/" + entry.host;
    struct stat st{};
    const bool regularTarget = ::stat(host.c_str(), &st) == 0 && S_ISREG(st.st_mode);
    const bool missingTarget = ::stat(host.c_str(), &st) != 0;
    const bool writableTarget = regularTarget && (st.st_mode & 0222) != 0;
    const std::map<std::string, std::string> before = State();

    platform::DosFile file;
    platform::CreateReplacing(file, Text(shown));
    bool saved = platform::IOResult() == 0;
    if (saved) {
      std::uint16_t done = 0;
      platform::BlockWrite(file, bytes.data(), static_cast<std::uint16_t>(bytes.size()), done);
      platform::IOResult();
      platform::Close(file);
      saved = platform::IOResult() == 0;
    }
    const std::map<std::string, std::string> after = State();
    if (!saved) {
      if (writableTarget) Broken("a writable file could not be replaced:", shown);
      if (after != before) Broken("a failed replacement changed the folder:", shown);
      continue;
    }
    if (!writableTarget && !missingTarget) Broken("something other than a writable file was replaced:", shown);
    if (ReadHost(host) != bytes) Broken("the replacement is not in the file the name stands for:", shown);
    // What changed: the file the name stands for, or a link's missing target that was made.
    std::string changed;
    int changes = 0;
    for (const auto& [path, what] : after) {
      auto old = before.find(path);
      if (old != before.end() && old->second == what) continue;
      if (old != before.end() && old->second.rfind("link:", 0) == 0) Broken("a link was replaced:", shown);
      changed += " [" + path + "]";
      ++changes;
    }
    for (const auto& [path, what] : before)
      if (!after.count(path)) Broken("an entry vanished:", path);
    if (changes != 1) Broken("a replacement changed other entries than its file:", shown + changed);
  }
}

void CheckDirectories(const std::map<std::string, Entry>& byShown) {
  const std::string here = platform::GetDir();
  if (platform::IOResult() != 0) Broken("the folder's path cannot be read");
  struct stat folderStat{};
  ::stat(folder.c_str(), &folderStat);
  for (const auto& [shown, entry] : byShown) {
    if (!(entry.attr & platform::Directory)) continue;
    platform::ChDir(here + "\\" + shown);
    const bool changed = platform::IOResult() == 0;
    struct stat want{}, got{};
    const bool reachable = ::stat((folder + "/" + entry.host).c_str(), &want) == 0 && ::access((folder + "/" + entry.host).c_str(), X_OK) == 0;
    if (changed != reachable) Broken("a listed folder is not entered by its shown path:", shown);
    if (changed && (::stat(".", &got) != 0 || got.st_ino != want.st_ino)) Broken("a shown path led elsewhere:", shown);
    // A link to a folder leads to the folder itself, which shows its own path.
    struct stat link{};
    ::lstat((folder + "/" + entry.host).c_str(), &link);
    if (changed && !S_ISLNK(link.st_mode) && platform::GetDir() != here + "\\" + shown)
      Broken("a folder shows another path:", shown);
    platform::ChDir(here);
    if (platform::IOResult() != 0) Broken("the shown path of the folder does not lead back");
  }
  struct stat now{};
  if (::stat(".", &now) != 0 || now.st_ino != folderStat.st_ino) Broken("not back in the folder");
}

void WriteSeeds(const char* dirName) {
  fs::create_directories(dirName);
  auto seed = [&](const char* name, const std::string& bytes) { WriteHost(fs::path(dirName) / name, Bytes(bytes.begin(), bytes.end())); };
  // kind, length, name, pick: files, case twins, long names, a folder, a pipe, links.
  seed("twins", std::string("\x00\x05a.bld\x00\x00\x05" "A.BLD\x00\x00\x09world.Bld\x00", 24));
  seed("long", std::string("\x00\x10LangerName1.bld\x00\x00\x10LangerName2.bld\x00\x02\x0cLange Ordner\x00", 51));
  seed("kinds", std::string("\x03\x05p.bld\x00\x04\x05l.bld\x00\x04\x05r.bld\x01\x04\x05d.bld\x03\x05\x05h.bld\x00", 40));
  seed("odd", std::string("\x00\x07" "a\\b.bld\x00\x01\x0bzwei.punkte\x00\x00\x06\xe2\x82\xac" "a.b\x00", 31));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  if (const char* seeds = std::getenv("VEXA_FUZZ_SEED_DIR")) WriteSeeds(seeds);
  // Replacements are synced to the disk: a memory file system keeps the runs fast.
  fs::path scratch = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  static std::string made = (scratch / "vexa-listing-XXXXXX").string();
  if (::mkdtemp(made.data()) == nullptr) std::abort();
  base = made;
  folder = base + "/ordner";
  outside = base + "/draussen";
  std::atexit([] {
    std::error_code ec;
    fs::remove_all(base, ec);
  });
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::error_code ec;
  fs::remove_all(folder, ec);
  fs::create_directory(folder);
  WriteHost(outside, {'a', 'l', 't'});
  if (::chdir(folder.c_str()) != 0) std::abort();
  platform::ResetDosServices();

  const std::vector<std::string> made = MakeEntries(data, size);
  std::map<std::string, Entry> byShown;
  CheckListing(made, byShown);
  CheckReading(byShown);
  CheckReplacing(byShown, size > 0 ? data[size - 1] : 0);
  CheckDirectories(byShown);
  if (::chdir(base.c_str()) != 0) std::abort();
  return 0;
}
