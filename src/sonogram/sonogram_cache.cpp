/*
 * Keeps finished sonograms so that they need not be computed again, in memory and as files on
 * disk. Both stores are addressed by a key made from the source's path, its identity, the stretch
 * and the parameters, so a file whose size or time changed stops matching. The memory store drops
 * the entries unused for longest once its byte bound is passed. The disk store names a file by a
 * hash of the key, and the full key and a checksum inside decide whether its content is used.
 */
#include "sonogram/sonogram_cache.h"

#include "core/ini_file.h"
#include "platform/cd_drive.h"
#include "platform/user_dirs.h"

#include <cstring>
#include <filesystem>
#include <sys/stat.h>

namespace velmora
{

namespace
{

constexpr char file_magic[8] = {'V', 'L', 'M', 'S', 'O', 'N', 'O', '\n'};
// Decoding accepts this one value only, and the key does not carry it, so it must be raised
// whenever the layout or the meaning of the levels changes; older files then count as misses.
constexpr std::uint32_t file_version = 1;
// Far above the sonogram of an hour of sound at the default parameters (about 300 MB).
constexpr std::size_t max_file_size = std::size_t{1} << 30;

std::uint64_t fnv1a(std::string_view bytes)
{
    std::uint64_t hash = 14695981039346656037ULL;
    for (const char c : bytes)
    {
        hash ^= static_cast<unsigned char>(c);
        hash *= 1099511628211ULL;
    }
    return hash;
}

// "<size> <modification time in nanoseconds>", or empty for what is not a file.
std::string file_identity(const std::string& path)
{
    struct stat status
    {
    };
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode))
        return {};
    return std::to_string(status.st_size) + " " +
           std::to_string(std::int64_t{status.st_mtim.tv_sec} * 1000000000 +
                          status.st_mtim.tv_nsec);
}

// The table of contents, and for a CD image the files that hold it.
std::string disc_identity(const std::string& drive)
{
    auto disc = TCdDisc::open(drive);
    if (!disc || !disc->media_present())
        return {};
    // For a real drive this part holds no size or time, as a device is not a regular file, and the
    // track list tells discs apart. The fixed words also keep the identity of a readable disc from
    // being empty.
    std::string identity = "image " + file_identity(drive);
    // Both spellings are asked for because file names can be case-sensitive; one that does not
    // exist adds an empty part.
    const std::filesystem::path bin = std::filesystem::path(drive).replace_extension(".bin");
    const std::filesystem::path upper_bin = std::filesystem::path(drive).replace_extension(".BIN");
    identity += " bin " + file_identity(bin.string()) + " " + file_identity(upper_bin.string());
    for (const TCdTrack& track : disc->tracks())
        identity += " " + std::to_string(track.number) + ":" + std::to_string(track.start) + "+" +
                    std::to_string(track.length) + (track.is_audio ? "a" : "d");
    return identity + " end " + std::to_string(disc->end());
}

class TWriter
{
  public:
    void u32(std::uint32_t value) { raw(&value, sizeof value); }
    void f64(double value) { raw(&value, sizeof value); }
    void raw(const void* data, std::size_t size)
    {
        bytes_.append(static_cast<const char*>(data), size);
    }
    std::string& bytes() { return bytes_; }

  private:
    std::string bytes_;
};

class TReader
{
  public:
    explicit TReader(std::string_view bytes) : bytes_(bytes) {}
    bool raw(void* data, std::size_t size)
    {
        // at_ never passes the size, so this subtraction cannot wrap, whereas at_ + size could. A
        // failed read consumes nothing.
        if (bytes_.size() - at_ < size)
            return false;
        std::memcpy(data, bytes_.data() + at_, size);
        at_ += size;
        return true;
    }
    bool u32(std::uint32_t& value) { return raw(&value, sizeof value); }
    bool f64(double& value) { return raw(&value, sizeof value); }
    std::size_t left() const { return bytes_.size() - at_; }

  private:
    std::string_view bytes_;
    std::size_t at_ = 0;
};

} // namespace

std::string sonogram_cache_key(const TSonogramSource& source, const TSonogramParams& params)
{
    const bool file = source.kind == TSonogramSource::TKind::sound_file;
    const std::string identity = file ? file_identity(source.path) : disc_identity(source.path);
    if (identity.empty())
        return {};
    // Lengths of 0 or less all mean up to the end, so they share one key.
    return std::string(file ? "file\n" : "audio CD\n") + source.path + "\n" + identity + "\n" +
           std::to_string(source.track) + " " + std::to_string(source.start_ms) + " " +
           std::to_string(std::max(source.length_ms, 0)) + "\n" + std::to_string(params.fft_size) +
           " " + std::to_string(params.overlap_percent) + " " + std::to_string(params.floor_db) +
           "\n";
}

std::string encode_sonogram_file(const std::string& key, const TSonogram& sonogram)
{
    TWriter out;
    out.raw(file_magic, sizeof file_magic);
    out.u32(file_version);
    out.u32(static_cast<std::uint32_t>(key.size()));
    out.raw(key.data(), key.size());
    out.u32(static_cast<std::uint32_t>(sonogram.columns));
    out.u32(static_cast<std::uint32_t>(sonogram.bins));
    out.u32(static_cast<std::uint32_t>(sonogram.decodable_columns));
    out.u32(sonogram.cut_short ? 1 : 0);
    out.f64(sonogram.seconds_per_column);
    out.f64(sonogram.hz_per_bin);
    out.raw(sonogram.levels.data(), sonogram.levels.size());
    // With a key of 100 bytes and 341 columns of 257 bins, 48 + 100 + 87637 bytes are hashed and
    // the checksum's 8 follow, 87793 in all.
    const std::uint64_t checksum = fnv1a(out.bytes());
    out.raw(&checksum, sizeof checksum);
    return std::move(out.bytes());
}

std::optional<TSonogram> decode_sonogram_file(const std::string& key, const std::string& bytes)
{
    std::uint64_t checksum = 0;
    if (bytes.size() < sizeof checksum)
        return std::nullopt;
    const std::string_view body(bytes.data(), bytes.size() - sizeof checksum);
    std::memcpy(&checksum, bytes.data() + body.size(), sizeof checksum);
    if (checksum != fnv1a(body))
        return std::nullopt;

    TReader in(body);
    char magic[sizeof file_magic] = {};
    std::uint32_t version = 0;
    std::uint32_t key_size = 0;
    // The key's size is compared before room for it is made, so a wrong number cannot ask for a
    // huge string.
    if (!in.raw(magic, sizeof magic) || std::memcmp(magic, file_magic, sizeof magic) != 0 ||
        !in.u32(version) || version != file_version || !in.u32(key_size) || key_size != key.size())
        return std::nullopt;
    std::string stored_key(key_size, '\0');
    std::uint32_t columns = 0;
    std::uint32_t bins = 0;
    std::uint32_t decodable = 0;
    std::uint32_t cut_short = 0;
    TSonogram sonogram;
    if (!in.raw(stored_key.data(), key_size) || stored_key != key || !in.u32(columns) ||
        !in.u32(bins) || !in.u32(decodable) || !in.u32(cut_short) ||
        !in.f64(sonogram.seconds_per_column) || !in.f64(sonogram.hz_per_bin))
        return std::nullopt;
    // Dividing first keeps the product within range, and the levels must fill the rest exactly:
    // 341 columns of 257 bins need 87637 bytes. Otherwise level() could read past the end.
    if (bins == 0 || bins > 65536 || columns > in.left() / bins ||
        std::size_t{columns} * bins != in.left() || decodable > columns || cut_short > 1)
        return std::nullopt;
    sonogram.columns = static_cast<int>(columns);
    sonogram.bins = static_cast<int>(bins);
    sonogram.decodable_columns = static_cast<int>(decodable);
    sonogram.cut_short = cut_short == 1;
    sonogram.levels.resize(in.left());
    in.raw(sonogram.levels.data(), sonogram.levels.size());
    return sonogram;
}

std::shared_ptr<const TSonogram> TSonogramMemoryCache::find(const std::string& key)
{
    const std::lock_guard lock(mutex_);
    const auto found = by_key_.find(key);
    if (found == by_key_.end())
        return nullptr;
    // Moving the node to the front marks it as the latest used and leaves the iterators in by_key_
    // valid. The returned pointer keeps the sonogram alive even if the cache drops it later.
    entries_.splice(entries_.begin(), entries_, found->second);
    return found->second->second;
}

void TSonogramMemoryCache::add(const std::string& key, std::shared_ptr<const TSonogram> sonogram)
{
    const std::lock_guard lock(mutex_);
    // An entry under the same key is taken out first, or its bytes would count twice and its node
    // would stay in the list without an index.
    if (const auto found = by_key_.find(key); found != by_key_.end())
    {
        bytes_ -= found->second->second->bytes();
        entries_.erase(found->second);
        by_key_.erase(found);
    }
    bytes_ += sonogram->bytes();
    entries_.emplace_front(key, std::move(sonogram));
    by_key_[key] = entries_.begin();
    // The one just added stays even when it alone is larger than the bound.
    while (bytes_ > max_bytes_ && entries_.size() > 1)
    {
        // With a bound of 100, entries of 60 and then 30, and 50 added, the total of 140 drops the
        // 60 and ends at 80. The node goes last because its size and key are still needed.
        bytes_ -= entries_.back().second->bytes();
        by_key_.erase(entries_.back().first);
        entries_.pop_back();
    }
}

std::size_t TSonogramMemoryCache::bytes() const
{
    const std::lock_guard lock(mutex_);
    return bytes_;
}

TSonogramDiskCache::TSonogramDiskCache(std::string folder)
    : folder_(std::move(folder)), enabled_(!folder_.empty())
{
    std::error_code error;
    // The folder is looked for first because create_directories returns false for one that already
    // exists, which would turn the cache off.
    if (enabled_ && !std::filesystem::is_directory(folder_, error))
        enabled_ = std::filesystem::create_directories(folder_, error);
}

std::string TSonogramDiskCache::default_folder()
{
    const std::string cache = os::cache_home();
    return cache.empty() ? std::string() : cache + "/Velmora/sonograms";
}

std::string TSonogramDiskCache::file_of(const std::string& key) const
{
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.sonogram",
                  static_cast<unsigned long long>(fnv1a(key)));
    return folder_ + "/" + name;
}

// A missing, oversized or damaged file, or one holding another key, is simply a miss, and a later
// store under this key writes over it.
std::optional<TSonogram> TSonogramDiskCache::load(const std::string& key) const
{
    if (!enabled_)
        return std::nullopt;
    std::string bytes;
    if (GLB_read_file_bytes(file_of(key), max_file_size, bytes) != TFileReadResult::ok)
        return std::nullopt;
    return decode_sonogram_file(key, bytes);
}

void TSonogramDiskCache::store(const std::string& key, const TSonogram& sonogram)
{
    // One failed write turns the disk cache off for this object, loading included, so a full disk
    // is not tried again for each sonogram.
    if (enabled_ && !GLB_write_file_atomically(file_of(key), encode_sonogram_file(key, sonogram)))
        enabled_ = false;
}

} // namespace velmora
