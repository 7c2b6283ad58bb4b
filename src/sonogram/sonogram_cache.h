#pragma once
// The caches of sonograms. A sonogram is keyed by what it was computed from: the sound file's
// path, size and modification time (an audio CD's drive or image, the image file's size and time
// and the disc's table of contents), the stretch and the parameters; a changed source gets
// another key, so nothing stale is served.
//
// In memory: the sonograms used last, bounded by their bytes. On disk: one file per key in the
// cache folder, named by a hash of the key and holding the key itself, the dimensions and a
// checksum; a file that is damaged, truncated, foreign or of another key is not used (the
// sonogram is computed again and replaces it). Written atomically (temporary file, rename).

#include "sonogram/sonogram.h"

#include <atomic>
#include <cstddef>
#include <list>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <unordered_map>

namespace velmora
{

// Empty when the source cannot be found (a missing file, no disc).
std::string sonogram_cache_key(const TSonogramSource& source, const TSonogramParams& params);

// The cache file's bytes, and the sonogram back from them: nullopt for bytes that are not a
// complete, intact cache file of that key.
std::string encode_sonogram_file(const std::string& key, const TSonogram& sonogram);
std::optional<TSonogram> decode_sonogram_file(const std::string& key, const std::string& bytes);

// The sonograms used last, together at most max_bytes. Safe to use from several threads.
class TSonogramMemoryCache
{
  public:
    explicit TSonogramMemoryCache(std::size_t max_bytes) : max_bytes_(max_bytes) {}
    std::shared_ptr<const TSonogram> find(const std::string& key);
    void add(const std::string& key, std::shared_ptr<const TSonogram> sonogram);
    std::size_t bytes() const;

  private:
    using TEntries = std::list<std::pair<std::string, std::shared_ptr<const TSonogram>>>;
    mutable std::mutex mutex_;
    std::size_t max_bytes_;
    std::size_t bytes_ = 0;
    TEntries entries_; // the one used last first
    std::unordered_map<std::string, TEntries::iterator> by_key_;
};

// The cache folder on disk; folder empty: no disk cache. A folder that cannot be made or written
// (no permission, a full disk) turns the disk cache off for the rest of the run, silently: the
// sonograms are then only computed. Safe to use from several threads.
class TSonogramDiskCache
{
  public:
    explicit TSonogramDiskCache(std::string folder);
    // $XDG_CACHE_HOME/Velmora/sonograms (empty when the user has no cache folder).
    static std::string default_folder();

    bool enabled() const { return enabled_; }
    // The file a key's sonogram is kept in.
    std::string file_of(const std::string& key) const;
    std::optional<TSonogram> load(const std::string& key) const;
    void store(const std::string& key, const TSonogram& sonogram);

  private:
    std::string folder_;
    std::atomic<bool> enabled_;
};

} // namespace velmora
