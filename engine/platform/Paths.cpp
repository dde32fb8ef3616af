/*
 * Works out where the program keeps its saves, settings and cache, and where its assets are. Each
 * folder has one static record: a setter overwrites it, and the getter fills in a default if the
 * path is empty, then marks it resolved so the work is done once. The settings folder depends on
 * the data folder, so changing the latter can reset the former. Getters return references into
 * these records, so a later setter call changes the string a caller still refers to.
 */
#include "engine/platform/Paths.h"

#include <SDL.h>
#include <stdlib.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

#include "engine/platform/Files.h"
#include "engine/platform/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// SDL_GetPrefPath("", "nozzle") gives $XDG_DATA_HOME/nozzle, i.e. ~/.local/share/nozzle.
constexpr const char* kAppName = "nozzle";

// An empty path with resolved false means the default is still to be looked up. Once resolved is
// true the getter returns the path as it stands, even if the lookup or the folder's creation
// failed.
struct Folder {
  std::string path;
  bool resolved = false;
  bool chosen = false;  // set by the program (--data-dir), not the default
};

Folder& Persistent() {
  static Folder f;
  return f;
}
bool& InMemory() {
  static bool inMemory = false;
  return inMemory;
}
Folder& Data() {
  static Folder f;
  return f;
}
Folder& Cache() {
  static Folder f;
  return f;
}
Folder& Config() {
  static Folder f;
  return f;
}

// The loop stops at one character so that the root "/" survives; "/a//" becomes "/a".
std::string WithoutTrailingSlash(std::string path) {
  while (path.size() > 1 && path.back() == '/') path.pop_back();
  return path;
}

// Absolute, so a later change of the working folder cannot move the program's files.
std::string Absolute(std::string dir) {
  // Empty must stay empty: the setters pass it on to mean "use the default".
  if (dir.empty()) return dir;
  std::error_code ec;
  fs::path abs = fs::absolute(dir, ec);
  if (ec) return WithoutTrailingSlash(std::move(dir));
  // Normalising is purely textual and does not look at symbolic links. From /work, "." becomes
  // "/work/." and then "/work/", which is why the slash is stripped last.
  return WithoutTrailingSlash(abs.lexically_normal().string());
}

bool IsDirectory(const std::string& path) {
  std::error_code ec;
  return !path.empty() && fs::is_directory(path, ec);
}

// Asking for project.json as well keeps an unrelated folder that happens to be called "assets"
// from being picked.
bool LooksLikeAssets(const std::string& dir) {
  return IsDirectory(dir) && Files::Exists(Paths::Join(dir, "project.json"));
}

// SDL hands over a string the caller must free, so it is copied first. An empty result means the
// location is unknown, and FindAssetsFolderFrom then has nothing to try.
std::string ExecutableFolder() {
  char* base = SDL_GetBasePath();
  if (!base) return "";
  std::string dir = WithoutTrailingSlash(base);
  SDL_free(base);
  return dir;
}

std::string DefaultPersistentPath() {
  char* pref = SDL_GetPrefPath("", kAppName);
  if (!pref) {
    Log::Error(std::string("Cannot find the per-user data folder (") + SDL_GetError() +
               "); saving into the current folder");
    return Absolute(".");
  }
  std::string dir = WithoutTrailingSlash(pref);
  SDL_free(pref);
  return dir;
}

// $XDG_CONFIG_HOME/nozzle, else ~/.config/nozzle (the XDG rule: a relative value is ignored).
std::string DefaultConfigPath() {
  const char* xdg = std::getenv("XDG_CONFIG_HOME");
  if (xdg && xdg[0] == '/') return Paths::Join(WithoutTrailingSlash(xdg), kAppName);
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/')
    return Paths::Join(Paths::Join(WithoutTrailingSlash(home), ".config"), kAppName);
  // Empty tells ConfigPath to fall back to the data folder.
  return "";
}

std::string DefaultCachePath() {
  // The XDG rule: a relative $XDG_CACHE_HOME is ignored.
  const char* xdg = std::getenv("XDG_CACHE_HOME");
  if (xdg && xdg[0] == '/') return Paths::Join(WithoutTrailingSlash(xdg), kAppName);
  const char* home = std::getenv("HOME");
  if (home && home[0] == '/') return Paths::Join(Paths::Join(WithoutTrailingSlash(home), ".cache"), kAppName);
  std::error_code ec;
  fs::path tmp = fs::temp_directory_path(ec);
  return Paths::Join(ec ? std::string("/tmp") : tmp.string(), kAppName);
}

}  // namespace

const std::string& Paths::PersistentDataPath() {
  Folder& f = Persistent();
  if (!f.resolved) {
    if (f.path.empty()) f.path = DefaultPersistentPath();
    // A failure is logged here; writes under it then fail and are reported to their callers.
    (void)Files::CreateDirectories(f.path);
    // Set even when the folder could not be created, so the attempt and its error line are not
    // repeated on every call.
    f.resolved = true;
  }
  return f.path;
}

// An empty `dir` returns to the default and clears `chosen`. With "/tmp/run", the next ConfigPath
// call also gives "/tmp/run", unless SetConfigPath has chosen a folder of its own.
void Paths::SetPersistentDataPath(std::string dir) {
  std::string abs = Absolute(std::move(dir));
  const bool chosen = !abs.empty();
  Persistent() = {std::move(abs), false, chosen};
  if (!Config().chosen) Config() = {};  // it may follow the data folder
}

const std::string& Paths::ConfigPath() {
  Folder& f = Config();
  if (!f.resolved) {
    // A data folder chosen for the run (a test, a check) keeps the settings too, so such a run
    // never touches the player's own.
    if (f.path.empty()) f.path = Persistent().chosen ? PersistentDataPath() : DefaultConfigPath();
    // Still empty only when neither XDG_CONFIG_HOME nor HOME holds an absolute path.
    if (f.path.empty()) f.path = PersistentDataPath();
    (void)Files::CreateDirectories(f.path);
    f.resolved = true;
  }
  return f.path;
}

void Paths::SetConfigPath(std::string dir) {
  std::string abs = Absolute(std::move(dir));
  const bool chosen = !abs.empty();
  Config() = {std::move(abs), false, chosen};
}

// Changes only the flag: PersistentDataPath does not look at it and still creates its folder, so
// the flag matters only where a caller asks for it.
void Paths::SetPersistentDataInMemory(bool inMemory) { InMemory() = inMemory; }

bool Paths::PersistentDataInMemory() { return InMemory(); }

// Unlike the other getters, creates nothing. A failed search is remembered as "" until SetDataPath
// is called.
const std::string& Paths::DataPath() {
  Folder& f = Data();
  if (!f.resolved) {
    if (f.path.empty()) f.path = FindAssetsFolder();
    f.resolved = true;
  }
  return f.path;
}

void Paths::SetDataPath(std::string dir) {
  std::string abs = Absolute(std::move(dir));
  // A given folder counts as resolved at once and is not checked for project.json; an empty one
  // leaves the search to DataPath.
  Data() = {abs, !abs.empty()};
}

const std::string& Paths::TemporaryCachePath() {
  Folder& f = Cache();
  if (!f.resolved) {
    if (f.path.empty()) f.path = DefaultCachePath();
    (void)Files::CreateDirectories(f.path);
    f.resolved = true;
  }
  return f.path;
}

void Paths::SetTemporaryCachePath(std::string dir) { Cache() = {Absolute(std::move(dir)), false}; }

std::string Paths::NewScratchFolder(std::string_view prefix, std::string& error) {
  std::error_code ec;
  const std::filesystem::path temp = std::filesystem::temp_directory_path(ec);
  std::string pattern = ((ec ? std::filesystem::path("/tmp") : temp) / (std::string(prefix) + "-XXXXXX")).string();
  // mkdtemp replaces the six X's in place, so on success `pattern` holds the name of the new
  // folder. `error` is written only on failure.
  if (mkdtemp(pattern.data())) return pattern;
  error = pattern + ": " + std::strerror(errno);
  return "";
}

// An absolute `b` wins outright: Join("/a", "/b") is "/b". An empty `b` still adds the slash, so
// Join("/a", "") is "/a/".
std::string Paths::Join(std::string_view a, std::string_view b) {
  if (!b.empty() && b.front() == '/') return std::string(b);
  if (a.empty()) return std::string(b);
  std::string out(a);
  if (out.back() != '/') out.push_back('/');
  out.append(b);
  return out;
}

std::string Paths::FindAssetsFolder() {
  // An existing folder named here is taken even without project.json. A wrong value only logs a
  // warning, and the search goes on beside the program.
  if (const char* env = std::getenv("NOZZLE_ASSETS"); env && env[0] != '\0') {
    if (IsDirectory(env)) return Absolute(env);
    Log::Warning(std::string("NOZZLE_ASSETS is not a folder: ") + env);
  }
  return FindAssetsFolderFrom(ExecutableFolder());
}

std::string Paths::FindAssetsFolderFrom(const std::string& programFolder) {
  std::vector<std::string> tried;
  // Order matters, as the first match wins: "assets" beside the program comes before the relative
  // location fixed at build time.
  if (!programFolder.empty()) {
    tried.push_back(Join(programFolder, "assets"));
    tried.push_back(fs::path(Join(programFolder, NOZZLE_ASSETS_FROM_PROGRAM)).lexically_normal().string());
  }
  for (const auto& dir : tried)
    if (LooksLikeAssets(dir)) return Absolute(dir);

  std::string list;
  for (const auto& dir : tried) list += (list.empty() ? "" : ", ") + dir;
  Log::Error("Cannot find the assets folder (a folder holding project.json); tried: " + list +
             ". Set NOZZLE_ASSETS to its path.");
  return "";
}

}  // namespace engine
